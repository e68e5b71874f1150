#pragma once
// One slot of a more-games panel: the promoted app's picture, name and description, and the tap
// that opens its store page with the campaign parameters. The picture comes from the device
// while its kept version matches the list's, otherwise over HTTP (then kept); bytes that are no
// picture are never kept and leave the slot hidden. A video creative shows the app's icon as its
// poster: the game plays no video.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "services/app_promotion.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
struct UiBitmap;
}  // namespace ui
}  // namespace engine

namespace hh {

class AppInfoItem : public engine::Component {
 public:
  enum class State { None = 0, Loading = 1, Playing = 2 };

  // The store package the game is sent as, in the list request and in every link.
  static constexpr const char* PACKAGE_NAME = "com.hideandhunt.game";
  static constexpr size_t MAX_PICTURE_BYTES = 4u << 20;

  void OnEnable() override;

  void LoadInfo(const PromotionConfig& info, TypeMoreGamePanel typeMoreGamePanel);
  void LoadData();
  void OnOpenButtonClick();

  // The link a tap opens.
  std::string StoreLink() const;
  bool IsFrameShown() const { return frameShown_; }
  // The name of the picture in the UI's library while one is shown.
  const std::string& pictureName() const { return pictureName_; }

  // What a screen gives the slot to show its content in; each may be left empty.
  engine::Handle<engine::GameObject> gAds;
  engine::Handle<engine::ui::Image> Icon;
  engine::Handle<engine::ui::Text> Name;
  engine::Handle<engine::ui::Text> Des;

  std::optional<PromotionConfig> info;
  TypeMoreGamePanel typeMoreGamePanel = TypeMoreGamePanel::EndGame_SceneLevel;
  State nowState = State::None;

 private:
  void LoadPicture(const std::string& url);
  bool ShowBytes(const std::vector<std::uint8_t>& bytes);
  void Show(engine::ui::UiBitmap picture);
  void SetFrameShown(bool shown);

  bool frameShown_ = false;
  std::string pictureName_;
  unsigned load_ = 0;  // which LoadInfo a late download belongs to
};

}  // namespace hh
