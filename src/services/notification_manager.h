#pragma once
// The two local notifications the game keeps scheduled, each a day ahead: one on the open-app
// channel when the game starts, one on the lucky-wheel channel when a free spin is used. Sending
// again while one is still scheduled moves it to a day from now; one already delivered is
// cancelled instead. Both take their texts, picked at random, from the Spin entry of the
// notification table (content/data/DataNotification.json).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace hh {

enum class TypeNoti { None = 0, Spin = 1, Open_App = 2 };

struct DataNoti {
  std::vector<std::string> ListTitles;
  std::vector<std::string> ListContents;
};

struct DataNotification {
  static constexpr const char* FILE_NAME = "DataNotification";
  std::map<TypeNoti, DataNoti> DictDataNoti;

  // Reads the table from `text` (the file's contents); every problem is logged naming `source`,
  // the entry and the field, and the entry is left out.
  static DataNotification Parse(const std::string& text, const std::string& source);
  // The game's table from its content; empty (logged) when the file is missing or unreadable.
  static DataNotification Load();
};

class NotificationManager : public engine::Component {
 public:
  static constexpr const char* CHANNEL_LUCKY = "channel_lucky";
  static constexpr const char* CHANNEL_OPEN_APP = "channel_open_app";
  static constexpr float FIRE_AFTER_HOURS = 24;

  // The run's manager (made by the start-up); null before it and after it has gone.
  static NotificationManager* Instance();

  void Awake() override;
  void OnDestroy() override;
  void Start() override;

  void SendNotiLuckyWheel();
  void SendNotiOpenApp();

  DataNotification data;
  int identifierSpin = 0;
  int identifierOpenApp = 0;

 private:
  void SendOn(const char* channel, int& identifier);
};

}  // namespace hh
