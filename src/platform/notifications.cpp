/*
 * Keeps a run's notifications in a map by id and writes what happens to them to the record log.
 * Send and Update store an entry, record it and, when desktop display is on, set a wake-up that
 * looks the entry up again when due. No delivered flag is stored: Status compares the fire time
 * with the clock on each call, so the wake-up has no part in it. Cancelling erases the entry,
 * after which a pending wake-up finds nothing to show.
 */
#include "platform/notifications.h"

#include "engine/core/log.h"
#include "platform/desktop_launcher.h"

namespace platform {

namespace {

int64_t SecondsSinceEpoch(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

}  // namespace

void Notifications::RegisterChannel(const NotificationChannel& channel) {
  channels_[channel.id] = channel;
  log_.Append({{"service", "notifications"},
               {"action", "register_channel"},
               {"channel", channel.id},
               {"name", channel.name},
               {"importance", channel.importance},
               {"description", channel.description}});
}

int Notifications::Send(const LocalNotification& notification, std::string_view channelId) {
  if (!channels_.contains(channelId)) {
    engine::Log::Error("Notifications: channel \"" + std::string(channelId) + "\" is not registered; not sent");
    return 0;
  }
  // Ids start at 1, which leaves 0 free as the failure result and as "no id" in Record.
  const int id = nextId_++;
  const Entry& entry = notifications_[id] = Entry{std::string(channelId), notification};
  Record("send", id, &entry);
  ShowOnDesktopWhenDue(id);
  return id;
}

void Notifications::Update(int id, const LocalNotification& notification, std::string_view channelId) {
  const auto it = notifications_.find(id);
  if (it == notifications_.end()) return;
  it->second = Entry{std::string(channelId), notification};
  Record("update", id, &it->second);
  ShowOnDesktopWhenDue(id);
}

void Notifications::Cancel(int id) {
  if (notifications_.erase(id) > 0) Record("cancel", id, nullptr);
}

void Notifications::CancelAll() {
  notifications_.clear();
  Record("cancel_all", 0, nullptr);
}

NotificationStatus Notifications::Status(int id) const {
  const auto it = notifications_.find(id);
  if (it == notifications_.end()) return NotificationStatus::Unknown;
  // A fire time equal to now already counts as delivered, as does one left at its default, the
  // clock's epoch.
  return std::chrono::system_clock::now() >= it->second.notification.fireTime ? NotificationStatus::Delivered
                                                                              : NotificationStatus::Scheduled;
}

const LocalNotification* Notifications::Find(int id) const {
  const auto it = notifications_.find(id);
  return it == notifications_.end() ? nullptr : &it->second.notification;
}

int Notifications::ScheduledCount() const {
  int count = 0;
  for (const auto& [id, entry] : notifications_) count += Status(id) == NotificationStatus::Scheduled;
  return count;
}

// A later update moves the fire time; the earlier wake-up then finds another time and does nothing.
void Notifications::ShowOnDesktopWhenDue(int id) {
  if (!desktop_) return;
  const auto fireTime = notifications_.at(id).notification.fireTime;
  // A time already past is clamped: 3 seconds ago gives -3, which becomes 0, the next tween pass.
  const auto wait = std::chrono::duration<float>(fireTime - std::chrono::system_clock::now()).count();
  // Capturing `this` holds because calls_ is a member and drops its pending work once this object
  // is gone. The id is captured rather than the entry, which may be erased meanwhile.
  calls_.After(wait > 0 ? wait : 0, [this, id, fireTime] {
    const auto it = notifications_.find(id);
    if (it == notifications_.end() || it->second.notification.fireTime != fireTime) return;
    if (!DesktopLauncher::IsAvailable(DESKTOP_SENDER)) return;
    const LocalNotification& n = it->second.notification;
    // The "--" ends the options, so a title starting with a dash is still read as text.
    if (DesktopLauncher::Launch({DESKTOP_SENDER, "--app-name=Hide & Hunt", "--", n.title, n.text})) {
      Record("desktop_show", id, &it->second);
    }
  });
}

void Notifications::Record(std::string_view action, int id, const Entry* entry) {
  RecordLog::Record fields = {{"service", "notifications"}, {"action", action}};
  // Id 0 stands for a call on all notifications, so the field is left out.
  if (id != 0) fields["id"] = id;
  if (entry) {
    fields["channel"] = entry->channelId;
    fields["title"] = entry->notification.title;
    fields["text"] = entry->notification.text;
    fields["smallIcon"] = entry->notification.smallIcon;
    fields["largeIcon"] = entry->notification.largeIcon;
    fields["fireTime"] = SecondsSinceEpoch(entry->notification.fireTime);
  }
  log_.Append(fields);
}

}  // namespace platform
