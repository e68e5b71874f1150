/*
 * Paints the icons and full-screen overlays of the screens, joins them with the role pictures and
 * adds them to an engine's picture library. Each painter function builds one bitmap on its own
 * IconPainter; AllPictures runs them all under a once flag and keeps the results in a map by name.
 * Register then copies nothing by hand: it walks that map and adds what the given library lacks.
 * To add a picture, declare its name in the header, write its painter and list the pair in
 * AllPictures.
 */
#include "ui/pictures/ui_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "engine/ui/pictures.h"
#include "ui/pictures/icon_painter.h"
#include "ui/pictures/role_pictures.h"

namespace hh::pictures {

namespace {

using engine::Vector2;
using engine::ui::Color;
using engine::ui::PictureBorder;
using engine::ui::UiBitmap;

// At 64 pixels a side one pixel is about 0.016 of the picture, so a gap of 0.04 is roughly two and
// a half pixels wide.
constexpr int ICON = 64;
constexpr Color W = Color::White();
constexpr float PI = 3.14159265f;

// A point on a circle around `centre`. As y points down, angles grow clockwise on the screen: 0 is
// to the right, 90 below and -90 straight up. From (0.5, 0.5) with radius 0.3, 90 degrees gives
// (0.5, 0.8).
Vector2 Polar(Vector2 centre, float radius, float degrees) {
  const float a = degrees * PI / 180;
  return centre + Vector2(std::cos(a), std::sin(a)) * radius;
}

UiBitmap Coin() {
  IconPainter p(ICON);
  p.Circle({0.5f, 0.5f}, 0.47f, Color::FromRgba32(0xC98A12FF));
  p.Circle({0.5f, 0.5f}, 0.39f, Color::FromRgba32(0xFFC83DFF));
  p.Box({0.44f, 0.26f}, {0.56f, 0.74f}, Color::FromRgba32(0xC98A12FF), 0.05f);
  return p.Bitmap();
}

void KeyShape(IconPainter& p, Color color) {
  p.Ring({0.3f, 0.5f}, 0.22f, 0.1f, color);
  p.Box({0.46f, 0.45f}, {0.94f, 0.55f}, color);
  p.Box({0.72f, 0.55f}, {0.8f, 0.72f}, color);
  p.Box({0.84f, 0.55f}, {0.92f, 0.68f}, color);
}

UiBitmap Key(bool full) {
  IconPainter p(ICON);
  // Both states share one shape and differ in opacity alone, so swapping one for the other on a
  // screen moves nothing.
  KeyShape(p, full ? W : W.WithAlpha(0.45f));
  return p.Bitmap();
}

UiBitmap Gear() {
  IconPainter p(ICON);
  for (int i = 0; i < 8; ++i) {
    // Eight teeth, 45 degrees apart. They start at radius 0.3, within the band of the ring painted
    // below, so that teeth and ring join into one piece.
    const Vector2 a = Polar({0.5f, 0.5f}, 0.3f, float(i) * 45), b = Polar({0.5f, 0.5f}, 0.44f, float(i) * 45);
    p.Line(a, b, 0.16f, W);
  }
  p.Ring({0.5f, 0.5f}, 0.34f, 0.17f, W);
  return p.Bitmap();
}

UiBitmap Play() {
  IconPainter p(ICON);
  p.Polygon({{0.28f, 0.18f}, {0.84f, 0.5f}, {0.28f, 0.82f}}, W);
  return p.Bitmap();
}

UiBitmap Pause() {
  IconPainter p(ICON);
  p.Box({0.24f, 0.18f}, {0.42f, 0.82f}, W, 0.04f);
  p.Box({0.58f, 0.18f}, {0.76f, 0.82f}, W, 0.04f);
  return p.Bitmap();
}

UiBitmap Home() {
  IconPainter p(ICON);
  p.Polygon({{0.5f, 0.12f}, {0.9f, 0.48f}, {0.1f, 0.48f}}, W);
  p.Box({0.22f, 0.46f}, {0.78f, 0.86f}, W);
  // The door is cut out of the wall, so it has to come after the wall is painted; the other way
  // round the wall would fill it again.
  p.Box({0.43f, 0.6f}, {0.57f, 0.86f}, Color::Clear());
  return p.Bitmap();
}

UiBitmap Video() {
  IconPainter p(ICON);
  p.Box({0.08f, 0.26f}, {0.66f, 0.74f}, W, 0.08f);
  p.Polygon({{0.66f, 0.5f}, {0.94f, 0.28f}, {0.94f, 0.72f}}, W);
  return p.Bitmap();
}

UiBitmap Close() {
  IconPainter p(ICON);
  p.Line({0.24f, 0.24f}, {0.76f, 0.76f}, 0.14f, W);
  p.Line({0.76f, 0.24f}, {0.24f, 0.76f}, 0.14f, W);
  return p.Bitmap();
}

UiBitmap Hand() {
  IconPainter p(ICON);
  const Color skin = Color::FromRgba32(0xFFE2C4FF), outline = Color::FromRgba32(0x3A2A20FF);
  // Two passes: finger and palm first in the outline colour, grown by 0.04, then both again at
  // true size in the skin colour. Finishing one shape before the other would leave the palm's
  // outline running across the finger. The finger's lower end is not grown, as it ends inside the
  // palm.
  for (const auto& [color, grow] : {std::pair{outline, 0.04f}, std::pair{skin, 0.0f}}) {
    p.Box({0.38f - grow, 0.06f - grow}, {0.52f + grow, 0.6f}, color, 0.07f);  // the pointing finger
    p.Box({0.3f - grow, 0.44f - grow}, {0.84f + grow, 0.94f + grow}, color, 0.14f);
  }
  p.Line({0.56f, 0.5f}, {0.56f, 0.62f}, 0.03f, outline);
  p.Line({0.7f, 0.52f}, {0.7f, 0.64f}, 0.03f, outline);
  return p.Bitmap();
}

UiBitmap Arrow(bool left) {
  IconPainter p(ICON);
  // The two arrows mirror each other about x = 0.5: tips at 0.28 and 0.72, backs at 0.66 and 0.34.
  // Change the numbers in pairs to keep them matched.
  const float tip = left ? 0.28f : 0.72f, back = left ? 0.66f : 0.34f;
  p.Line({back, 0.18f}, {tip, 0.5f}, 0.15f, W);
  p.Line({tip, 0.5f}, {back, 0.82f}, 0.15f, W);
  return p.Bitmap();
}

UiBitmap Heart() {
  IconPainter p(ICON);
  p.Circle({0.33f, 0.36f}, 0.2f, W);
  p.Circle({0.67f, 0.36f}, 0.2f, W);
  // At y = 0.44 the left circle's edge is at about x = 0.147, close to the triangle's corner at
  // 0.14, so the round top runs into the straight sides without a visible step.
  p.Polygon({{0.14f, 0.44f}, {0.86f, 0.44f}, {0.5f, 0.88f}}, W);
  return p.Bitmap();
}

UiBitmap Bullet() {
  IconPainter p(ICON);
  p.Box({0.36f, 0.34f}, {0.64f, 0.9f}, W, 0.03f);
  // The radius is half the body's width, (0.64 - 0.36) / 2, so the rounded shoulder meets the
  // sides flush.
  p.Circle({0.5f, 0.36f}, 0.14f, W);
  p.Polygon({{0.36f, 0.36f}, {0.5f, 0.1f}, {0.64f, 0.36f}}, W);
  return p.Bitmap();
}

UiBitmap Star() {
  IconPainter p(ICON);
  std::vector<Vector2> points;
  // Ten points, 36 degrees apart, alternate between the outer radius 0.46 and the inner 0.2,
  // starting straight up. The centre lies below the middle because a star reaches less far down
  // than up: its top is at 0.08 and its lower tips at about 0.91.
  for (int i = 0; i < 10; ++i) points.push_back(Polar({0.5f, 0.54f}, i % 2 ? 0.2f : 0.46f, -90 + float(i) * 36));
  p.Polygon(points, W);
  return p.Bitmap();
}

UiBitmap Music() {
  IconPainter p(ICON);
  p.Circle({0.3f, 0.74f}, 0.13f, W);
  p.Circle({0.74f, 0.64f}, 0.13f, W);
  p.Box({0.38f, 0.18f}, {0.45f, 0.74f}, W);
  p.Box({0.82f, 0.1f}, {0.87f, 0.64f}, W);
  p.Polygon({{0.38f, 0.18f}, {0.87f, 0.08f}, {0.87f, 0.22f}, {0.38f, 0.32f}}, W);
  return p.Bitmap();
}

UiBitmap Sound() {
  IconPainter p(ICON);
  p.Polygon({{0.1f, 0.38f}, {0.28f, 0.38f}, {0.52f, 0.16f}, {0.52f, 0.84f}, {0.28f, 0.62f}, {0.1f, 0.62f}}, W);
  // Two sound waves from a single test. A point must lie ahead of the speaker, within about 52
  // degrees of level, and its distance from the centre must fall into one of two bands. On the
  // middle line x = 0.72 (distance 0.22) is in the first band, while x = 0.78 (0.28) falls in the
  // gap.
  p.Shape({0.5f, 0.1f}, {0.95f, 0.9f}, W, [](float x, float y) {
    const float d = std::hypot(x - 0.5f, y - 0.5f);
    const bool ahead = x > 0.58f && std::abs(y - 0.5f) < (x - 0.5f) * 1.3f;
    return ahead && ((d > 0.18f && d < 0.25f) || (d > 0.32f && d < 0.39f));
  });
  return p.Bitmap();
}

UiBitmap Vibrate() {
  IconPainter p(ICON);
  p.Box({0.34f, 0.14f}, {0.66f, 0.86f}, W, 0.06f);
  p.Box({0.4f, 0.22f}, {0.6f, 0.72f}, Color::Clear());
  for (float x : {0.14f, 0.86f}) p.Line({x, 0.34f}, {x, 0.66f}, 0.07f, W);
  return p.Bitmap();
}

UiBitmap Gift() {
  IconPainter p(ICON);
  p.Box({0.12f, 0.42f}, {0.88f, 0.9f}, W, 0.04f);
  p.Box({0.08f, 0.3f}, {0.92f, 0.44f}, W, 0.03f);
  // The ribbon is a slit through box and lid. It is cut before the bows, whose lower edges dip
  // just below 0.3, where the slit starts, and would lose a corner to it.
  p.Box({0.44f, 0.3f}, {0.56f, 0.9f}, Color::Clear());
  p.Ring({0.38f, 0.22f}, 0.11f, 0.05f, W);
  p.Ring({0.62f, 0.22f}, 0.11f, 0.05f, W);
  return p.Bitmap();
}

UiBitmap Wheel() {
  IconPainter p(ICON);
  p.Ring({0.5f, 0.52f}, 0.42f, 0.07f, W);
  for (int i = 0; i < 8; ++i) p.Line({0.5f, 0.52f}, Polar({0.5f, 0.52f}, 0.38f, float(i) * 45), 0.05f, W);
  p.Circle({0.5f, 0.52f}, 0.1f, W);
  p.Polygon({{0.42f, 0.02f}, {0.58f, 0.02f}, {0.5f, 0.16f}}, W);
  return p.Bitmap();
}

UiBitmap Shirt() {
  IconPainter p(ICON);
  // The outline goes once around the shirt and is symmetric about x = 0.5, so a point moved on one
  // side needs its partner moved too, for example 0.34 with 0.66.
  p.Polygon({{0.34f, 0.14f}, {0.12f, 0.26f}, {0.04f, 0.46f}, {0.22f, 0.52f}, {0.26f, 0.44f}, {0.26f, 0.88f},
             {0.74f, 0.88f}, {0.74f, 0.44f}, {0.78f, 0.52f}, {0.96f, 0.46f}, {0.88f, 0.26f}, {0.66f, 0.14f},
             {0.58f, 0.24f}, {0.42f, 0.24f}},
            W);
  return p.Bitmap();
}

UiBitmap Crown() {
  IconPainter p(ICON);
  p.Polygon({{0.1f, 0.76f}, {0.1f, 0.3f}, {0.32f, 0.52f}, {0.5f, 0.2f}, {0.68f, 0.52f}, {0.9f, 0.3f}, {0.9f, 0.76f}}, W);
  p.Box({0.1f, 0.8f}, {0.9f, 0.9f}, W, 0.02f);
  return p.Bitmap();
}

UiBitmap Upgrade() {
  IconPainter p(ICON);
  p.Polygon({{0.5f, 0.08f}, {0.88f, 0.5f}, {0.64f, 0.5f}, {0.64f, 0.9f}, {0.36f, 0.9f}, {0.36f, 0.5f}, {0.12f, 0.5f}}, W);
  return p.Bitmap();
}

UiBitmap Grid() {
  IconPainter p(ICON);
  for (float x : {0.12f, 0.56f}) {
    // Each tile is 0.32 wide, so they span 0.12 to 0.44 and 0.56 to 0.88; the gap between them
    // equals the margin of 0.12.
    for (float y : {0.12f, 0.56f}) p.Box({x, y}, {x + 0.32f, y + 0.32f}, W, 0.07f);
  }
  return p.Bitmap();
}

UiBitmap Trophy() {
  IconPainter p(ICON);
  // The cup is the lower half of an ellipse centred on its own rim. The test on y makes the rim
  // straight: the bounding box is widened by a pixel and would let in a sliver of the upper half.
  p.Shape({0.2f, 0.1f}, {0.8f, 0.56f}, W, [](float x, float y) {
    return y >= 0.1f && std::hypot((x - 0.5f) / 0.3f, (y - 0.1f) / 0.46f) <= 1;
  });
  p.Ring({0.2f, 0.28f}, 0.12f, 0.05f, W);
  p.Ring({0.8f, 0.28f}, 0.12f, 0.05f, W);
  p.Box({0.44f, 0.54f}, {0.56f, 0.76f}, W);
  p.Box({0.28f, 0.76f}, {0.72f, 0.9f}, W, 0.03f);
  return p.Bitmap();
}

UiBitmap Skull() {
  IconPainter p(ICON);
  p.Circle({0.5f, 0.42f}, 0.34f, W);
  p.Box({0.3f, 0.58f}, {0.7f, 0.88f}, W, 0.06f);
  // Eyes and tooth gap are holes, cut after both the head and the jaw, since they would be filled
  // by whatever is painted later.
  p.Circle({0.37f, 0.44f}, 0.09f, Color::Clear());
  p.Circle({0.63f, 0.44f}, 0.09f, Color::Clear());
  p.Box({0.47f, 0.76f}, {0.53f, 0.88f}, Color::Clear());
  return p.Bitmap();
}

UiBitmap CrossMark() {
  IconPainter p(ICON);
  p.Circle({0.5f, 0.5f}, 0.46f, W.WithAlpha(0.35f));
  p.Line({0.26f, 0.26f}, {0.74f, 0.74f}, 0.16f, W);
  p.Line({0.74f, 0.26f}, {0.26f, 0.74f}, 0.16f, W);
  return p.Bitmap();
}

UiBitmap RadarArrow() {
  IconPainter p(ICON);
  p.Polygon({{0.5f, 0.06f}, {0.88f, 0.9f}, {0.5f, 0.7f}, {0.12f, 0.9f}}, W);
  return p.Bitmap();
}

UiBitmap TrackerArrow() {
  IconPainter p(ICON);
  p.Polygon({{0.5f, 0.04f}, {0.94f, 0.8f}, {0.06f, 0.8f}}, W);
  return p.Bitmap();
}

// Clear in the middle, thick at the rim: what a monster sees the world through.
UiBitmap Lens() {
  constexpr int SIZE = 128;
  IconPainter p(SIZE);
  // Sixteen faint layers, each leaving a larger clear disc, add up to a smooth ramp. Inside radius
  // 0.3 nothing is painted. The middle of the top edge, at distance 0.5, gets 8 layers and an
  // opacity of about 1 - 0.91^8 = 0.53; the very corners get all 16 and about 0.78.
  for (int ring = 0; ring < 16; ++ring) {
    const float t = float(ring) / 15;
    p.Shape({0, 0}, {1, 1}, W.WithAlpha(0.09f), [t](float x, float y) {
      return std::hypot((x - 0.5f) * 1.05f, y - 0.5f) > 0.3f + 0.42f * t;
    });
  }
  return p.Bitmap();
}

UiBitmap Blood() {
  constexpr int SIZE = 128;
  IconPainter p(SIZE);
  const Color red = Color::FromRgba32(0xB0101AE0);
  const Vector2 blobs[] = {{0.08f, 0.1f}, {0.2f, 0.04f}, {0.92f, 0.12f}, {0.86f, 0.92f}, {0.1f, 0.86f},
                           {0.04f, 0.5f}, {0.96f, 0.55f}, {0.5f, 0.03f}, {0.55f, 0.97f}};
  for (size_t i = 0; i < std::size(blobs); ++i) {
    // Blob radii cycle through 0.08, 0.10 and 0.12, so neighbours in the list differ in size.
    p.Circle(blobs[i], 0.08f + 0.02f * float(i % 3), red);
    // A streak runs from the blob towards the middle, stopping at 0.6 of the blob's distance from
    // it: the blob at (0.08, 0.1) gets a streak ending at (0.248, 0.26). The middle of the view
    // stays free.
    p.Line(blobs[i], (blobs[i] - Vector2(0.5f)) * 0.6f + Vector2(0.5f), 0.035f, red);
  }
  return p.Bitmap();
}

UiBitmap SpeedLines() {
  constexpr int SIZE = 128;
  IconPainter p(SIZE);
  for (int i = 0; i < 24; ++i) {
    // The extra 0, 4 or 8 degrees break up the even 15 degree spacing: the lines start at 0, 19,
    // 38, 45 and so on, with gaps of 19, 19 and 7.
    const float angle = float(i) * 15 + float(i % 3) * 4;
    // The outer end at 0.75 lies beyond the corners, which are about 0.707 from the centre, so a
    // line reaches the picture's edge at whatever angle it runs.
    p.Line(Polar({0.5f, 0.5f}, 0.36f + 0.04f * float(i % 2), angle), Polar({0.5f, 0.5f}, 0.75f, angle), 0.012f,
           W.WithAlpha(0.7f));
  }
  return p.Bitmap();
}

// A rounded outline whose corners keep their size when the frame is stretched over a button.
UiBitmap FocusFrame() {
  IconPainter p(48);
  p.Shape({0, 0}, {1, 1}, W, [](float x, float y) {
    const float r = 0.4f, inner = 0.27f;
    // Clamping finds the nearest point of an inner square from 0.4 to 0.6; the distance to it
    // makes straight sides and round corners in one formula. At (0.06, 0.5) the distance is 0.34,
    // inside the band from 0.27 to 0.4, so it is painted; near a corner, at (0.01, 0.01), it is
    // about 0.55 and stays clear.
    const float cx = std::clamp(x, r, 1 - r), cy = std::clamp(y, r, 1 - r);
    const float d = std::hypot(x - cx, y - cy);
    return d <= r && d >= inner;
  });
  return p.Bitmap();
}

UiBitmap Keyboard() {
  IconPainter p(ICON);
  p.Box({0.04f, 0.24f}, {0.96f, 0.76f}, W, 0.06f);
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 6; ++col) {
      // Six keys of 0.1 at a pitch of 0.14 fill 0.1 to 0.9, with 0.04 of the white body left
      // between them.
      const Vector2 min(0.1f + float(col) * 0.14f, 0.31f + float(row) * 0.14f);
      p.Box(min, min + Vector2(0.1f, 0.1f), Color::Clear(), 0.01f);
    }
  }
  p.Box({0.24f, 0.6f}, {0.76f, 0.69f}, Color::Clear(), 0.01f);
  return p.Bitmap();
}

UiBitmap Gamepad() {
  IconPainter p(ICON);
  p.Box({0.1f, 0.3f}, {0.9f, 0.66f}, W, 0.16f);
  p.Circle({0.24f, 0.66f}, 0.14f, W);
  p.Circle({0.76f, 0.66f}, 0.14f, W);
  p.Box({0.2f, 0.44f}, {0.36f, 0.5f}, Color::Clear());
  // Both slots are centred on (0.28, 0.47) and form a cross; clearing the shared middle twice
  // changes nothing.
  p.Box({0.25f, 0.39f}, {0.31f, 0.55f}, Color::Clear());
  p.Circle({0.68f, 0.42f}, 0.04f, Color::Clear());
  p.Circle({0.76f, 0.5f}, 0.04f, Color::Clear());
  return p.Bitmap();
}

// A finished picture and the border that stays unstretched; an empty border is given to pictures
// that are drawn whole.
struct Entry {
  UiBitmap bitmap;
  PictureBorder border;
};

// Made once a process: painting takes a few milliseconds a picture and every engine (each test
// boots its own) wants the same set.
const std::map<std::string, Entry>& AllPictures() {
  static std::once_flag once;
  static std::map<std::string, Entry> all;
  // Threads arriving during the first call wait until the map is complete. After that it is not
  // changed again, so the reference can be read without a lock. If a painter throws, the flag
  // stays unset and the next caller tries again.
  std::call_once(once, [] {
    const std::pair<std::string_view, std::function<UiBitmap()>> icons[] = {
        {COIN, Coin},        {KEY_FULL, [] { return Key(true); }}, {KEY_EMPTY, [] { return Key(false); }},
        {GEAR, Gear},        {PLAY, Play},         {PAUSE, Pause},           {HOME, Home},
        {VIDEO, Video},      {CLOSE, Close},       {HAND, Hand},             {ARROW_LEFT, [] { return Arrow(true); }},
        {ARROW_RIGHT, [] { return Arrow(false); }}, {HEART, Heart},          {BULLET, Bullet},
        {STAR, Star},        {MUSIC, Music},       {SOUND, Sound},           {VIBRATE, Vibrate},
        {GIFT, Gift},        {WHEEL, Wheel},       {SHIRT, Shirt},           {CROWN, Crown},
        {UPGRADE, Upgrade},  {GRID, Grid},         {TROPHY, Trophy},         {SKULL, Skull},
        {CROSS_MARK, CrossMark}, {RADAR_ARROW, RadarArrow}, {TRACKER_ARROW, TrackerArrow}, {LENS, Lens},
        {BLOOD, Blood},      {SPEED_LINES, SpeedLines}, {KEYBOARD, Keyboard}, {GAMEPAD, Gamepad},
    };
    for (const auto& [name, paint] : icons) all[std::string(name)] = {paint(), {}};
    // The one picture here with a border: 18 pixels on each side of 48 leave 12 in the middle to
    // stretch.
    all[std::string(FOCUS_FRAME)] = {FocusFrame(), {18, 18, 18, 18}};
    // The bitmaps are moved out of the temporary list, which lives until the loop ends, so their
    // pixels need not be copied. Coming last, a role picture would replace an icon of the same
    // name.
    for (auto& [name, bitmap] : RolePictures()) all[name] = {std::move(bitmap), {}};
  });
  return all;
}

}  // namespace

void Register(engine::ui::PictureLibrary& library) {
  for (const auto& [name, entry] : AllPictures()) {
    // A negative result means the name is not in the library yet. Names already there keep their
    // picture, which makes repeated calls add just what is missing.
    if (library.Find(name) < 0) library.Add(name, entry.bitmap, entry.border);
  }
}

}  // namespace hh::pictures
