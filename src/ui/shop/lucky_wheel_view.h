#pragma once
// The lucky wheel's view in its store frame: the wheel of eight pieces on the left, under a
// pointer at the top, turning as the wheel's rotation says and stopping with the drawn piece
// under the pointer; each piece shows its prize (an item's picture, or coins and the gold it
// pays) upright as the wheel turns. On the right the free spin (or the time until it returns),
// the video spin with the spins left today, and the reward track: the items paid at set numbers
// of spins along a bar that fills with the spins taken.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "progression/economy.h"
#include "progression/lucky_wheel.h"
#include "ui/shop/view_parts.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace hh {

class StoreFrame;

class LuckyWheelView : public engine::Component {
 public:
  static constexpr float WHEEL_SIZE = 640;
  static constexpr float TRACK_WIDTH = 800;

  struct Piece {
    engine::Handle<engine::ui::Image> slice;
    engine::Handle<engine::GameObject> prize;  // kept upright
    engine::Handle<engine::ui::Image> icon;
    engine::Handle<engine::ui::Text> amount;
  };
  struct TrackMark {
    engine::Handle<engine::GameObject> root;
    engine::Handle<engine::ui::Image> badge;
    engine::Handle<engine::ui::Image> icon;
    engine::Handle<engine::ui::Text> spins;
  };

  static LuckyWheelView& Build(StoreFrame& frame);

  void Update() override;
  void OnDestroy() override;

  // The wheel's angle for the logic's rotation: the pieces go round clockwise from the top, so
  // the piece a spin lands on stops under the pointer.
  static float PieceAngle(int piece);

  engine::Handle<engine::GameObject> wheel;
  std::array<Piece, LuckyWheel::NUMBER_PIECE_OF_WHEEL> pieces;
  engine::Handle<engine::ui::Button> freeSpin;
  engine::Handle<engine::ui::Button> videoSpin;
  engine::Handle<engine::ui::Text> videosLeft;
  engine::Handle<engine::ui::Image> trackFill;
  engine::Handle<engine::GameObject> trackMarker;
  engine::Handle<engine::ui::Text> spinsTaken;
  std::vector<TrackMark> marks;

  void OnClickFreeSpin();
  void OnClickVideoSpin();

 private:
  void MakeWheel(engine::GameObject& root);
  void MakeTrack(engine::GameObject& root);
  void Refresh(LuckyWheel& wheel, const PlayerDataManager& data);
  void RefreshPieces(const LuckyWheel& wheel);
  void RefreshTrack(const LuckyWheel& wheel);

  store_view::EconomyLink link_{[](Economy& economy, store_view::EconomyLink& link) {
    link.RelayMessages(economy.luckyWheel.OnMessage);
  }};
  store_view::WaitingFollower waiting_;
};

}  // namespace hh
