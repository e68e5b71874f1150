#include "services/notification_manager.h"

#include <fstream>
#include <sstream>

#include "engine/assets/content.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "platform/json_document.h"
#include "platform/services.h"

namespace hh {

namespace {

using Json = nlohmann::json;

constexpr std::pair<const char*, TypeNoti> ENTRIES[] = {{"Spin", TypeNoti::Spin}, {"Open_App", TypeNoti::Open_App}};

// A list of texts, or nothing (logged) when the field is missing, not a list, empty, or holds
// something other than text.
std::optional<std::vector<std::string>> ReadTexts(const Json& entry, const char* field, const std::string& where) {
  const auto it = entry.find(field);
  if (it == entry.end() || !it->is_array() || it->empty()) {
    engine::Log::Problem(where + ": " + field + " must be a non-empty list of texts");
    return std::nullopt;
  }
  std::vector<std::string> texts;
  for (const Json& item : *it) {
    if (!item.is_string()) {
      engine::Log::Problem(where + ": " + field + " holds " + std::string(item.type_name()) + ", not a text");
      return std::nullopt;
    }
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

const std::string& Pick(const std::vector<std::string>& texts) {
  return texts[size_t(engine::Random::Range(0, static_cast<int>(texts.size())))];
}

}  // namespace

DataNotification DataNotification::Parse(const std::string& text, const std::string& source) {
  DataNotification table;
  std::string error;
  const std::optional<Json> json = platform::ParseJsonDocument(text, source, error);
  if (!json) {
    engine::Log::Problem("Notifications: " + error);
    return table;
  }
  const auto dict = json->is_object() ? json->find("DictDataNoti") : json->end();
  if (!json->is_object() || dict == json->end() || !dict->is_object()) {
    engine::Log::Problem("Notifications: " + source + ": DictDataNoti must be an object of entries");
    return table;
  }
  for (const auto& [name, type] : ENTRIES) {
    const std::string where = source + ": DictDataNoti." + name;
    const auto entry = dict->find(name);
    if (entry == dict->end() || !entry->is_object()) {
      engine::Log::Problem(where + " is missing or not an object");
      continue;
    }
    auto titles = ReadTexts(*entry, "ListTitles", where);
    auto contents = ReadTexts(*entry, "ListContents", where);
    if (titles && contents) table.DictDataNoti[type] = DataNoti{std::move(*titles), std::move(*contents)};
  }
  return table;
}

DataNotification DataNotification::Load() {
  const std::filesystem::path file = engine::Content::DataFile(FILE_NAME);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::Log::Problem("Notifications: " + file.string() + " is missing; no notification is scheduled");
    return {};
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string());
}

void NotificationManager::Start() {
  if (data.DictDataNoti.empty()) data = DataNotification::Load();
  if (!platform::Services::HasCurrent()) return;
  platform::Notifications& notifications = platform::Services::Current().notifications();
  notifications.RegisterChannel({CHANNEL_LUCKY, "Spin Channel", 3, "Spin notifications"});
  notifications.RegisterChannel({CHANNEL_OPEN_APP, "Open App Channel", 3, "Open App notifications"});
  SendNotiOpenApp();
}

void NotificationManager::SendNotiLuckyWheel() { SendOn(CHANNEL_LUCKY, identifierSpin); }
void NotificationManager::SendNotiOpenApp() { SendOn(CHANNEL_OPEN_APP, identifierOpenApp); }

// Both channels use the Spin texts.
void NotificationManager::SendOn(const char* channel, int& identifier) {
  const auto texts = data.DictDataNoti.find(TypeNoti::Spin);
  if (texts == data.DictDataNoti.end() || !platform::Services::HasCurrent()) return;
  platform::LocalNotification notification;
  notification.title = Pick(texts->second.ListTitles);
  notification.text = Pick(texts->second.ListContents);
  notification.smallIcon = "icon_small";
  notification.largeIcon = "icon_large";
  notification.fireTime = std::chrono::system_clock::now() +
                          std::chrono::duration_cast<std::chrono::system_clock::duration>(
                              std::chrono::duration<float, std::ratio<3600>>(FIRE_AFTER_HOURS));
  platform::Notifications& notifications = platform::Services::Current().notifications();
  switch (notifications.Status(identifier)) {
    case platform::NotificationStatus::Scheduled: notifications.Update(identifier, notification, channel); break;
    case platform::NotificationStatus::Delivered: notifications.Cancel(identifier); break;
    case platform::NotificationStatus::Unknown: identifier = notifications.Send(notification, channel); break;
  }
}

}  // namespace hh
