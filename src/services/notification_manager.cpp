/*
 * Loads the notification texts, registers the two channels and schedules a local notification on
 * either. Parse and Load differ only in where the JSON comes from; both hand it to Read, which
 * keeps just the entries whose title and content lists are filled. Start loads the table,
 * registers the channels and then sends the open-app notification, while the lucky-wheel one waits
 * for a call from outside. Both go through SendOn, which uses the channel's own identifier to
 * choose between sending, updating and cancelling.
 */
#include "services/notification_manager.h"

#include "engine/assets/content.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/assets/json_reader.h"
#include "platform/services.h"

namespace hh {

namespace {

// Set in Awake and read through Instance(); being a handle, it does not own the manager.
engine::Handle<NotificationManager> instance;

// Pairs each entry's name in the JSON with its key in the table; entries under other names are not
// read.
constexpr std::pair<const char*, TypeNoti> ENTRIES[] = {{"Spin", TypeNoti::Spin}, {"Open_App", TypeNoti::Open_App}};

// The list must not be empty, as there would be no valid index to draw; Read leaves out entries
// that would break this.
const std::string& Pick(const std::vector<std::string>& texts) {
  return texts[size_t(engine::Random::Range(0, static_cast<int>(texts.size())))];
}

// An entry with a bad field is left out; the other stays.
DataNotification Read(const engine::Json& json, const std::string& source) {
  DataNotification table;
  engine::JsonReader reader(json, source);
  const engine::JsonObject root = reader.Root();
  const std::optional<engine::JsonObject> dict = root.Require("DictDataNoti") ? root.Object("DictDataNoti") : std::nullopt;
  for (const auto& [name, type] : ENTRIES) {
    const std::optional<engine::JsonObject> entry = dict && dict->Require(name) ? dict->Object(name) : std::nullopt;
    if (!entry) continue;
    // Errors pile up in one reader for the whole table, so an entry is judged by whether the count
    // grew. If the first entry left one error and the second adds none, 1 equals 1 and the second
    // is kept.
    const size_t errorsBefore = reader.errors().size();
    DataNoti texts{entry->Strings("ListTitles"), entry->Strings("ListContents")};
    if (texts.ListTitles.empty()) entry->Error("ListTitles", "must be a non-empty list of texts");
    if (texts.ListContents.empty()) entry->Error("ListContents", "must be a non-empty list of texts");
    if (reader.errors().size() == errorsBefore) table.DictDataNoti[type] = std::move(texts);
  }
  for (const std::string& e : reader.errors()) engine::Log::Problem("Notifications: " + e);
  return table;
}

}  // namespace

DataNotification DataNotification::Parse(const std::string& text, const std::string& source) {
  std::string error;
  const std::optional<engine::Json> json = engine::ParseJson(text, source, error);
  if (!json) {
    engine::Log::Problem("Notifications: " + error);
    return {};
  }
  return Read(*json, source);
}

DataNotification DataNotification::Load() {
  const std::filesystem::path file = engine::Content::DataFile(FILE_NAME);
  std::string error;
  const std::optional<engine::Json> json = engine::ReadJsonFile(file, error);
  if (!json) {
    engine::Log::Problem("Notifications: " + error + "; no notification is scheduled");
    return {};
  }
  return Read(*json, file.string());
}

NotificationManager* NotificationManager::Instance() { return instance.Get(); }

void NotificationManager::Awake() { instance = this; }

void NotificationManager::OnDestroy() {
  // A manager that has since been replaced by a newer one must not clear the newer one's
  // registration.
  if (instance == this) instance.Reset();
}

void NotificationManager::Start() {
  // A table filled in before Start is kept; the file is read only when there is none.
  if (data.DictDataNoti.empty()) data = DataNotification::Load();
  if (!platform::Services::HasCurrent()) return;
  platform::Notifications& notifications = platform::Services::Current().notifications();
  // The channels are registered before the first send, which names one of them.
  notifications.RegisterChannel({CHANNEL_LUCKY, "Spin Channel", 3, "Spin notifications"});
  notifications.RegisterChannel({CHANNEL_OPEN_APP, "Open App Channel", 3, "Open App notifications"});
  SendNotiOpenApp();
}

void NotificationManager::SendNotiLuckyWheel() { SendOn(CHANNEL_LUCKY, identifierSpin); }
void NotificationManager::SendNotiOpenApp() { SendOn(CHANNEL_OPEN_APP, identifierOpenApp); }

// Both channels use the Spin texts.
void NotificationManager::SendOn(const char* channel, int& identifier) {
  // With no valid Spin entry nothing is sent on either channel, and both Pick calls below can
  // count on non-empty lists.
  const auto texts = data.DictDataNoti.find(TypeNoti::Spin);
  if (texts == data.DictDataNoti.end() || !platform::Services::HasCurrent()) return;
  platform::LocalNotification notification;
  notification.title = Pick(texts->second.ListTitles);
  notification.text = Pick(texts->second.ListContents);
  notification.smallIcon = "icon_small";
  notification.largeIcon = "icon_large";
  // The delay is a float count of hours, which needs an explicit cast to the clock's ticks: 24
  // hours is 86,400 seconds from now.
  notification.fireTime = std::chrono::system_clock::now() +
                          std::chrono::duration_cast<std::chrono::system_clock::duration>(
                              std::chrono::duration<float, std::ratio<3600>>(FIRE_AFTER_HOURS));
  platform::Notifications& notifications = platform::Services::Current().notifications();
  // The identifier is a reference to the manager's field, so the id that Send returns is stored
  // there and the next call asks about that notification. The delivered case only cancels; this
  // call schedules nothing in its place.
  switch (notifications.Status(identifier)) {
    case platform::NotificationStatus::Scheduled: notifications.Update(identifier, notification, channel); break;
    case platform::NotificationStatus::Delivered: notifications.Cancel(identifier); break;
    case platform::NotificationStatus::Unknown: identifier = notifications.Send(notification, channel); break;
  }
}

}  // namespace hh
