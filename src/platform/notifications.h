#pragma once
// Local notifications: channels, and notifications scheduled on them for a wall-clock time. The
// stand-in shows nothing; it keeps each notification's state (scheduled until its fire time
// passes, delivered after) and records every call in platform_events.jsonl. A phone keeps
// scheduled notifications across runs of the game; the game only asks about the ones it
// scheduled in the same run, so these live for the run.
//
// On the desktop a notification whose fire time comes while the game runs is also shown through
// the desktop's notification service (notify-send, when installed), its texts passed as
// arguments, never through a shell.

#include <chrono>
#include <map>
#include <string>
#include <string_view>

#include "platform/main_thread.h"
#include "platform/record_log.h"

namespace platform {

struct NotificationChannel {
  std::string id;
  std::string name;
  int importance = 3;  // the platform's "default" importance
  std::string description;
};

struct LocalNotification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  std::chrono::system_clock::time_point fireTime{};
};

enum class NotificationStatus { Unknown = 0, Scheduled = 1, Delivered = 2 };

class Notifications {
 public:
  static constexpr const char* DESKTOP_SENDER = "notify-send";

  explicit Notifications(RecordLog& log) : log_(log) {}

  void SetDesktop(bool desktop) { desktop_ = desktop; }

  void RegisterChannel(const NotificationChannel& channel);
  // The new notification's id, or 0 (logged) when the channel was never registered.
  int Send(const LocalNotification& notification, std::string_view channelId);
  // Replaces a scheduled notification (a new text, a new fire time); unknown ids are ignored.
  void Update(int id, const LocalNotification& notification, std::string_view channelId);
  void Cancel(int id);
  void CancelAll();
  // Unknown for ids never sent or cancelled.
  NotificationStatus Status(int id) const;

  const LocalNotification* Find(int id) const;
  int ScheduledCount() const;

 private:
  struct Entry {
    std::string channelId;
    LocalNotification notification;
  };
  void Record(std::string_view action, int id, const Entry* entry);
  void ShowOnDesktopWhenDue(int id);

  RecordLog& log_;
  bool desktop_ = false;
  MainThreadCalls calls_;
  std::map<std::string, NotificationChannel, std::less<>> channels_;
  std::map<int, Entry> notifications_;
  int nextId_ = 1;
};

}  // namespace platform
