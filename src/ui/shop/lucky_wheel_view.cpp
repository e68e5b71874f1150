/*
 * Builds the lucky wheel's screen in a store frame once, then brings it up to date every frame
 * from the wheel's logic. Build adds the component, lays out the wheel, the two spin buttons and
 * the reward track, and keeps handles to the objects that change later. Update gets the economy
 * through link_ and passes its wheel logic to Refresh, which turns the wheel and refills prizes,
 * marks, captions and button states. Clicks run the other way: they only call the logic, and their
 * outcome shows at a later Update.
 */
#include "ui/shop/lucky_wheel_view.h"

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "progression/player_data_manager.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_theme.h"
#include "ui/lobby/store_frames.h"
#include "ui/pictures/ui_pictures.h"
#include "ui/shop/item_pictures.h"

namespace hh {

namespace {

using engine::Vector2;
using engine::ui::Color;
using store_view::SetShown;
using store_view::SetSprite;
using store_view::SetText;
using widgets::ButtonStyle;

constexpr int PIECES = LuckyWheel::NUMBER_PIECE_OF_WHEEL;
// With eight pieces this is 45 degrees; the slices, the prizes' places and PieceAngle all derive
// from it, so they stay in step.
constexpr float PIECE_DEGREES = 360.0f / PIECES;
constexpr float PRIZE_RADIUS = 0.34f;  // of the wheel's size, from its centre
constexpr Vector2 PRIZE_SIZE{120, 120};
constexpr float RIGHT_COLUMN = 720;   // where the buttons and the track start
constexpr Vector2 SPIN_SIZE{380, 130};
constexpr float MARK_SIZE = 96;
// Taken in turn by piece number, so pieces 0 and 4 share a colour. With eight pieces and four
// colours the ring closes without two equal neighbours: piece 7 has the last colour, piece 0 the
// first.
const Color SLICE_COLORS[] = {Color::FromRgba32(0x3B7FE0FF), Color::FromRgba32(0xF2A93BFF), Color::FromRgba32(0x8E4FD6FF),
                              Color::FromRgba32(0x3FBF6AFF)};

// The equipment kind whose picture stands for a gift. Gifts that are no equipment give nothing,
// which PictureOf turns into the star.
std::optional<TypeEquipment> ItemOf(TypeGift gift) {
  switch (gift) {
    case TypeGift::HAT: return TypeEquipment::HAT;
    case TypeGift::SKIN: return TypeEquipment::SKIN;
    case TypeGift::PET: return TypeEquipment::PET;
    default: return std::nullopt;
  }
}

// What a piece shows: coins when it pays gold as it stands, else its prize.
std::string PictureOf(const LuckyWheel::Piece& piece) {
  // Gold is decided by showsGold before the type is looked at, so a piece that shows gold gets a
  // coin picture even when its slot holds an item; X5_GOLD only picks the pile over the single
  // coin.
  if (piece.showsGold) return piece.slot.Type == TypeGift::X5_GOLD ? item_pictures::COINS : std::string(pictures::COIN);
  if (piece.slot.Type == TypeGift::REMOVE_ADS) return item_pictures::NO_ADS;
  const std::optional<TypeEquipment> item = ItemOf(piece.slot.Type);
  return item ? item_pictures::Name(*item, piece.slot.IdType) : std::string(pictures::STAR);
}

}  // namespace

// Negative because the pieces go clockwise while positive angles turn anticlockwise. With eight
// pieces, piece 2 sits at -90, to the right, and a wheel rotation of 90 brings it to the top.
float LuckyWheelView::PieceAngle(int piece) { return -PIECE_DEGREES * static_cast<float>(piece); }

LuckyWheelView& LuckyWheelView::Build(StoreFrame& frame) {
  engine::GameObject& root = *frame.content;
  LuckyWheelView& view = root.AddComponent<LuckyWheelView>();
  view.MakeWheel(root);
  // The buttons keep a handle instead of a reference, so a click can find out whether the view
  // still exists.
  engine::Handle<LuckyWheelView> self(&view);
  view.freeSpin = &store_view::TagButton(root, "FreeSpin", pictures::WHEEL, "FREE SPIN", {0, 1}, {RIGHT_COLUMN, -40},
                                         SPIN_SIZE, ButtonStyle::Primary, store_view::Call(self, &LuckyWheelView::OnClickFreeSpin));
  // Stands one button width and a gap of 40 to the right of the free spin, at x = 720 + 380 + 40 =
  // 1140. The label of videos left uses the same x and width, to line up with it.
  view.videoSpin = &store_view::TagButton(root, "VideoSpin", pictures::VIDEO, "SPIN", {0, 1},
                                          {RIGHT_COLUMN + SPIN_SIZE.x + 40, -40}, SPIN_SIZE, ButtonStyle::Video,
                                          store_view::Call(self, &LuckyWheelView::OnClickVideoSpin));
  view.videosLeft = &widgets::Label(root, "VideosLeft", "", {0, 1}, {RIGHT_COLUMN + SPIN_SIZE.x + 40, -180}, {SPIN_SIZE.x, 50},
                                    theme::SMALL_SIZE, theme::TEXT_DIM);
  view.MakeTrack(root);
  // The free spin becomes the frame's default selection; without that button the frame keeps the
  // selection it had.
  frame.defaultSelection = view.freeSpin.Get() ? &view.freeSpin->gameObject() : frame.defaultSelection;
  return view;
}

void LuckyWheelView::MakeWheel(engine::GameObject& root) {
  // The stand never turns. Rim, hub and pointer are its direct children and stay still, while
  // slices and prizes hang under the "Wheel" element, the only one Refresh rotates.
  engine::GameObject& stand = widgets::Element(root, "Stand", {0, 0.5f}, {20, -10}, {WHEEL_SIZE, WHEEL_SIZE});
  widgets::Picture(stand, "Rim", "Circle", {0.5f, 0.5f}, {0, 0}, {WHEEL_SIZE + 36, WHEEL_SIZE + 36}, theme::TITLE_BAR);
  engine::GameObject& turning = widgets::Element(stand, "Wheel", {0.5f, 0.5f}, {0, 0}, {WHEEL_SIZE, WHEEL_SIZE});
  wheel = &turning;
  for (int i = 0; i < PIECES; ++i) {
    Piece& piece = pieces[static_cast<size_t>(i)];
    // A slice covers its piece's 45 degrees, centred on the piece's direction.
    engine::ui::Image& slice = widgets::Picture(turning, "Slice" + std::to_string(i), "Circle", {0.5f, 0.5f}, {0, 0},
                                                {WHEEL_SIZE, WHEEL_SIZE}, SLICE_COLORS[i % std::size(SLICE_COLORS)]);
    // Each slice is a whole circle of the wheel's size, filled clockwise from the top for one
    // piece's share. Unturned it would cover 0 to 45 degrees, so half a piece is added back to its
    // angle: piece 0 is turned by +22.5 and covers 22.5 degrees on either side of the top.
    slice.type = engine::ui::ImageType::Filled;
    slice.fillMethod = engine::ui::FillMethod::Radial360;
    slice.fillOrigin = engine::ui::ORIGIN_360_TOP;
    slice.fillClockwise = true;
    slice.fillAmount = 1.0f / PIECES;
    slice.transform().SetLocalEulerAngles({0, 0, PieceAngle(i) + PIECE_DEGREES / 2});
    piece.slice = &slice;
    // Sine gives x and cosine gives y because the angle is measured from the top, not from the x
    // axis. Piece 2 has a = 90 degrees and lands at x = 0.34 * 640 = 217.6, y = 0.
    const float a = -PieceAngle(i) * engine::kDeg2Rad;  // clockwise from the top
    const Vector2 at(std::sin(a) * PRIZE_RADIUS * WHEEL_SIZE, std::cos(a) * PRIZE_RADIUS * WHEEL_SIZE);
    engine::GameObject& prize = widgets::Element(turning, "Prize" + std::to_string(i), {0.5f, 0.5f}, at, PRIZE_SIZE);
    piece.prize = &prize;
    piece.icon = &widgets::Picture(prize, "Icon", "", {0.5f, 1}, {0, 0}, {84, 84});
    piece.amount = &widgets::Label(prize, "Amount", "", {0.5f, 0}, {0, -6}, {PRIZE_SIZE.x + 30, 44}, theme::SMALL_SIZE, theme::TEXT);
  }
  // Made after the slices and outside the turning element, so it covers the point where they meet
  // and its star does not spin.
  widgets::Picture(stand, "Hub", "Circle", {0.5f, 0.5f}, {0, 0}, {120, 120}, theme::TITLE_BAR);
  widgets::Picture(stand, "HubIcon", std::string(pictures::STAR), {0.5f, 0.5f}, {0, 0}, {80, 80}, theme::GOLD);
  engine::ui::Image& pointer = widgets::Picture(stand, "Pointer", std::string(pictures::TRACKER_ARROW), {0.5f, 1}, {0, 0},
                                                {90, 90}, theme::DANGER);
  engine::ui::RectTransform& rect = engine::ui::RectOf(pointer.gameObject());
  // With the pivot in the middle the half turn below flips the arrow in place; about a pivot on
  // its edge it would swing away from the rim.
  rect.pivot = {0.5f, 0.5f};
  rect.anchoredPosition = {0, 10};
  pointer.transform().SetLocalEulerAngles({0, 0, 180});  // pointing down at the piece
}

void LuckyWheelView::MakeTrack(engine::GameObject& root) {
  engine::GameObject& track = widgets::Element(root, "Track", {0, 0}, {RIGHT_COLUMN + 10, 90}, {TRACK_WIDTH, 330});
  widgets::Label(track, "Title", "SPIN REWARDS", {0, 1}, {0, 0}, {TRACK_WIDTH, 56}, theme::HEADING_SIZE * 0.8f, theme::TEXT,
                 engine::ui::TextAnchor::MiddleLeft);
  spinsTaken = &widgets::Label(track, "Spins", "", {1, 1}, {0, 0}, {300, 56}, theme::BODY_SIZE, theme::GOLD,
                               engine::ui::TextAnchor::MiddleRight);
  trackFill = &widgets::Bar(track, "Bar", {0, 0}, {0, 70}, {TRACK_WIDTH, 40}, theme::PRIMARY);
  trackMarker = &widgets::Picture(track, "Marker", "Circle", {0, 0}, {-16, 62}, {56, 56}, theme::GOLD).gameObject();
  // One mark for each reward in the shared table, made once. The x of 0 is provisional:
  // RefreshTrack places the marks and fills in their pictures and numbers.
  for (size_t i = 0; i < EconomyTables::Shared().luckyWheel.ListDataReceiveFrees.size(); ++i) {
    TrackMark mark;
    engine::GameObject& m = widgets::Element(track, "Mark" + std::to_string(i), {0, 0}, {0, 120}, {MARK_SIZE, MARK_SIZE + 50});
    mark.root = &m;
    mark.badge = &widgets::Picture(m, "Badge", "Circle", {0.5f, 1}, {0, 0}, {MARK_SIZE, MARK_SIZE}, theme::MUTED);
    mark.icon = &widgets::Picture(m, "Icon", "", {0.5f, 1}, {0, -8}, {MARK_SIZE - 16, MARK_SIZE - 16});
    mark.spins = &widgets::Label(m, "Spins", "", {0.5f, 0}, {0, -64}, {MARK_SIZE + 40, 44}, theme::SMALL_SIZE, theme::TEXT);
    marks.push_back(mark);
  }
}

void LuckyWheelView::OnDestroy() { link_.Release(); }

void LuckyWheelView::OnClickFreeSpin() {
  screen::ButtonSound();
  // Without an economy the click makes its sound and does nothing more. Whether a spin may start
  // is left to the logic; the view only greys the button in Refresh.
  if (Economy* economy = link_.Get()) economy->luckyWheel.OnClickBtnFreeSpin();
}

void LuckyWheelView::OnClickVideoSpin() {
  screen::ButtonSound();
  if (Economy* economy = link_.Get()) economy->luckyWheel.OnClickBtnVideoSpin();
}

void LuckyWheelView::Update() {
  Economy* economy = link_.Get();
  const PlayerDataManager* data = PlayerDataManager::Instance();
  // Until both the economy and the player's data exist, the view keeps what it last showed.
  if (!economy || !data) return;
  Refresh(economy->luckyWheel, *data);
}

// Takes the logic by reference for one call only; nothing of it is stored, so the view holds no
// copy that could go stale.
void LuckyWheelView::Refresh(LuckyWheel& logic, const PlayerDataManager& data) {
  if (engine::GameObject* w = wheel.Get()) w->transform().SetLocalEulerAngles({0, 0, logic.rotation()});
  RefreshPieces(logic);
  RefreshTrack(logic);
  if (engine::ui::Button* button = freeSpin.Get()) {
    button->SetInteractable(logic.CanSpinFree());
    if (engine::ui::Text* caption = widgets::CaptionOf(*button)) {
      const std::string text = logic.IsCountingDown() ? logic.ClockText() : "FREE SPIN";
      // Compared first, so a caption that has not changed is not assigned again every frame.
      if (caption->text != text) caption->text = text;
    }
  }
  if (engine::ui::Button* button = videoSpin.Get()) button->SetInteractable(logic.CanSpinVideo());
  SetText(videosLeft, std::to_string(data.GetNumberWatchDailyVideo()) + " LEFT TODAY");
  waiting_.Follow(logic.IsWaitingForVideo());
}

// Prizes are children of the turning wheel, so each gets the opposite angle: at a rotation of 90
// it is set to -90 and the two cancel. Its place still goes round, as that comes from the parent.
void LuckyWheelView::RefreshPieces(const LuckyWheel& logic) {
  const std::vector<LuckyWheel::Piece>& shown = logic.pieces();
  for (int i = 0; i < PIECES; ++i) {
    Piece& piece = pieces[static_cast<size_t>(i)];
    // The logic may list fewer pieces than the wheel has slices. The spare prizes are hidden,
    // while their coloured slices stay.
    const bool has = i < static_cast<int>(shown.size());
    SetShown(piece.prize, has);
    if (!has) continue;
    const LuckyWheel::Piece& p = shown[static_cast<size_t>(i)];
    SetSprite(piece.icon, PictureOf(p));
    SetText(piece.amount, p.showsGold ? std::to_string(p.amount) : "");
    // Upright whatever the wheel's angle.
    if (engine::GameObject* prize = piece.prize.Get()) prize->transform().SetLocalEulerAngles({0, 0, -logic.rotation()});
  }
}

void LuckyWheelView::RefreshTrack(const LuckyWheel& logic) {
  const float fill = logic.trackFill();
  if (engine::ui::Image* bar = trackFill.Get()) bar->fillAmount = fill;
  if (engine::GameObject* marker = trackMarker.Get()) {
    // Half the marker's width of 56 is taken off to centre it on the end of the fill: at 0.5 it
    // starts at 372 and spans to 428, around 400.
    engine::ui::RectOf(*marker).anchoredPosition = {fill * TRACK_WIDTH - 28, 62};
  }
  const std::vector<LuckyWheel::TrackEntry>& entries = logic.track();
  if (const PlayerDataManager* data = PlayerDataManager::Instance()) {
    SetText(spinsTaken, std::to_string(data->GetNumberWatchVideoSpin()) + " SPINS");
  }
  for (size_t i = 0; i < marks.size(); ++i) {
    TrackMark& mark = marks[i];
    // Marks were made from the table, entries come from the logic. A mark without an entry is
    // hidden, and an entry beyond the last mark is not drawn.
    const bool has = i < entries.size();
    SetShown(mark.root, has);
    if (!has) continue;
    const LuckyWheel::TrackEntry& entry = entries[i];
    if (engine::GameObject* root = mark.root.Get()) {
      // The position is a fraction of the track's length. At 0.25 the mark starts at 200 - 48 =
      // 152, so its badge is centred on 200.
      engine::ui::RectOf(*root).anchoredPosition = {entry.position * TRACK_WIDTH - MARK_SIZE / 2, 120};
    }
    SetSprite(mark.icon, item_pictures::Name(entry.reward.Type, entry.reward.Id));
    SetText(mark.spins, std::to_string(entry.reward.NumberWin));
    if (engine::ui::Image* badge = mark.badge.Get()) badge->color = entry.reached ? theme::VIDEO : theme::MUTED;
  }
}

}  // namespace hh
