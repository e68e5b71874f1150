/*
 * Paints the portraits of the roles and the pictures of the weapons, and hands them out as name
 * and bitmap pairs. Each painter function makes its own square IconPainter, lays shapes from back
 * to front and returns the bitmap, so the order of calls inside a function decides what covers
 * what. RolePictures runs them all and ties each result to the name it is looked up by. Nothing is
 * kept between calls: a second call paints the whole set again.
 */
#include "ui/pictures/role_pictures.h"

#include <cmath>

#include "ui/pictures/icon_painter.h"

namespace hh::pictures {

namespace {

using engine::Vector2;
using engine::ui::Color;
using engine::ui::UiBitmap;

constexpr int PORTRAIT = 128;
constexpr Color INK = Color::FromRgba32(0x1A1420FF);
constexpr Color WHITE = Color::White();

// Paints a pair of eyes mirrored about x = 0.5, `spread` to each side. The pupil is half the eye's
// radius and sits 0.15 of that radius low; for Human the eyes are at x 0.39 and 0.61, with pupils
// of radius 0.0275. Call it after the face, which would otherwise cover them.
void Eyes(IconPainter& p, float y, float spread, float radius, Color white, Color pupil) {
  for (float x : {0.5f - spread, 0.5f + spread}) {
    p.Circle({x, y}, radius, white);
    p.Circle({x, y + radius * 0.15f}, radius * 0.5f, pupil);
  }
}

UiBitmap Human() {
  IconPainter p(PORTRAIT);
  p.Box({0.22f, 0.72f}, {0.78f, 1.0f}, Color::FromRgba32(0x3B7FE0FF), 0.12f);
  p.Circle({0.5f, 0.44f}, 0.3f, Color::FromRgba32(0xF2C9A0FF));
  // The hair is the top of a circle around the face's own centre, 0.02 larger than the face and
  // cut off straight at y = 0.34. Painted after the face, it covers the forehead and stands out
  // about 2.5 pixels around it.
  p.Shape({0.18f, 0.08f}, {0.82f, 0.4f}, Color::FromRgba32(0x5A3A22FF),
          [](float x, float y) { return y < 0.34f && std::hypot(x - 0.5f, y - 0.44f) < 0.32f; });
  Eyes(p, 0.46f, 0.11f, 0.055f, WHITE, INK);
  p.Box({0.42f, 0.6f}, {0.58f, 0.63f}, INK, 0.01f);
  return p.Bitmap();
}

// A monster's head: a face of `skin`, eyes and a mouth of teeth.
UiBitmap Monster(Color skin, Color eye, bool horns, bool jaws) {
  IconPainter p(PORTRAIT);
  // The horns go in before the face so that the head covers their bases: the base corners lie
  // about 0.36 and 0.31 from the face's centre, inside its radius of 0.4.
  if (horns) {
    p.Polygon({{0.2f, 0.3f}, {0.12f, 0.02f}, {0.36f, 0.22f}}, skin);
    p.Polygon({{0.8f, 0.3f}, {0.88f, 0.02f}, {0.64f, 0.22f}}, skin);
  }
  p.Circle({0.5f, 0.5f}, 0.4f, skin);
  Eyes(p, 0.4f, 0.15f, 0.08f, eye, INK);
  // Jaws open the mouth higher, 0.28 tall instead of 0.22, which makes room for a lower row. Upper
  // teeth then end at 0.66 and lower ones at 0.75, leaving 0.09 of dark between the rows.
  const float mouthTop = jaws ? 0.56f : 0.62f;
  p.Box({0.24f, mouthTop}, {0.76f, 0.84f}, INK, 0.08f);
  for (int i = 0; i < 5; ++i) {
    // Teeth 0.08 wide start every 0.1, so 0.02 of the mouth shows between neighbours; the fifth
    // ends at 0.76, the mouth's right edge.
    const float x = 0.28f + float(i) * 0.1f;
    p.Polygon({{x, mouthTop}, {x + 0.08f, mouthTop}, {x + 0.04f, mouthTop + 0.1f}}, WHITE);
    if (jaws) p.Polygon({{x, 0.84f}, {x + 0.08f, 0.84f}, {x + 0.04f, 0.75f}}, WHITE);
  }
  return p.Bitmap();
}

UiBitmap GiantCamera() {
  IconPainter p(PORTRAIT);
  p.Box({0.12f, 0.24f}, {0.88f, 0.8f}, Color::FromRgba32(0x5B6270FF), 0.08f);
  p.Box({0.3f, 0.14f}, {0.56f, 0.26f}, Color::FromRgba32(0x5B6270FF), 0.03f);
  p.Circle({0.5f, 0.52f}, 0.22f, Color::FromRgba32(0x1C2230FF));
  p.Circle({0.5f, 0.52f}, 0.13f, Color::FromRgba32(0x4FB3FFFF));
  p.Circle({0.45f, 0.47f}, 0.04f, WHITE);
  p.Circle({0.78f, 0.32f}, 0.04f, Color::FromRgba32(0xFF5A4FFF));
  return p.Bitmap();
}

UiBitmap GiantToilet() {
  IconPainter p(PORTRAIT);
  const Color porcelain = Color::FromRgba32(0xEDEFF4FF);
  p.Box({0.26f, 0.06f}, {0.74f, 0.3f}, porcelain, 0.05f);
  // The ellipse alone would reach up to y = 0.08; the bounding box cuts it off flat near the
  // tank's lower edge. Shape widens the box by a pixel, so the first row is int(0.28 * 128) - 1 =
  // 34. Changing the box therefore changes the outline here, not just the work done.
  p.Shape({0.1f, 0.28f}, {0.9f, 0.96f}, porcelain,
          [](float x, float y) { return std::hypot((x - 0.5f) / 0.4f, (y - 0.5f) / 0.42f) <= 1; });
  // This ellipse fits wholly inside its box (x 0.2 to 0.8, y 0.32 to 0.72), so the box trims
  // nothing from it.
  p.Shape({0.18f, 0.32f}, {0.82f, 0.76f}, Color::FromRgba32(0x9AA3B5FF),
          [](float x, float y) { return std::hypot((x - 0.5f) / 0.3f, (y - 0.52f) / 0.2f) <= 1; });
  Eyes(p, 0.46f, 0.12f, 0.06f, Color::FromRgba32(0xFF5A4FFF), INK);
  p.Box({0.34f, 0.6f}, {0.66f, 0.66f}, INK, 0.02f);
  return p.Bitmap();
}

constexpr Color STEEL = Color::FromRgba32(0x8A93A6FF);
constexpr Color DARK_STEEL = Color::FromRgba32(0x3A4150FF);
constexpr Color WOOD = Color::FromRgba32(0xA8703AFF);

UiBitmap Pistol() {
  IconPainter p(PORTRAIT);
  p.Box({0.14f, 0.32f}, {0.86f, 0.5f}, DARK_STEEL, 0.03f);
  p.Box({0.76f, 0.28f}, {0.82f, 0.34f}, DARK_STEEL);
  // The grip starts at 0.48, above the body's lower edge at 0.5, so the two overlap and no gap
  // opens between them.
  p.Polygon({{0.2f, 0.48f}, {0.44f, 0.48f}, {0.36f, 0.86f}, {0.12f, 0.86f}}, WOOD);
  p.Ring({0.5f, 0.54f}, 0.08f, 0.025f, DARK_STEEL);
  return p.Bitmap();
}

UiBitmap Rifle() {
  IconPainter p(PORTRAIT);
  p.Box({0.04f, 0.4f}, {0.96f, 0.5f}, DARK_STEEL, 0.02f);
  p.Polygon({{0.04f, 0.4f}, {0.3f, 0.42f}, {0.3f, 0.6f}, {0.04f, 0.7f}}, WOOD);
  p.Box({0.5f, 0.5f}, {0.58f, 0.72f}, DARK_STEEL, 0.02f);
  p.Box({0.36f, 0.5f}, {0.42f, 0.62f}, DARK_STEEL);
  return p.Bitmap();
}

UiBitmap Sniper() {
  IconPainter p(PORTRAIT);
  p.Box({0.02f, 0.46f}, {0.98f, 0.53f}, DARK_STEEL);
  p.Box({0.36f, 0.32f}, {0.66f, 0.42f}, STEEL, 0.04f);
  // A short post that fills the space from the scope's bottom at 0.42 to the barrel's top at 0.46;
  // move either one and this has to follow.
  p.Box({0.46f, 0.42f}, {0.5f, 0.46f}, STEEL);
  p.Polygon({{0.02f, 0.46f}, {0.26f, 0.48f}, {0.26f, 0.62f}, {0.02f, 0.72f}}, WOOD);
  return p.Bitmap();
}

UiBitmap Bat() {
  IconPainter p(PORTRAIT);
  p.Line({0.2f, 0.84f}, {0.78f, 0.2f}, 0.09f, WOOD);
  // A wider stroke over the upper half of the first one makes the bat thicken towards its end. The
  // dark grip comes last so that it covers the lower end of the wood.
  p.Line({0.5f, 0.5f}, {0.8f, 0.17f}, 0.16f, WOOD);
  p.Line({0.16f, 0.88f}, {0.24f, 0.8f}, 0.11f, INK);
  return p.Bitmap();
}

UiBitmap Sword() {
  IconPainter p(PORTRAIT);
  p.Polygon({{0.26f, 0.66f}, {0.78f, 0.14f}, {0.88f, 0.12f}, {0.86f, 0.22f}, {0.34f, 0.74f}}, STEEL);
  // The guard's midpoint (0.3, 0.7) is also the middle of the blade's base and the start of the
  // handle, which keeps the three parts on one diagonal.
  p.Line({0.2f, 0.6f}, {0.4f, 0.8f}, 0.07f, Color::FromRgba32(0xC9A13AFF));
  p.Line({0.3f, 0.7f}, {0.14f, 0.86f}, 0.07f, WOOD);
  return p.Bitmap();
}

UiBitmap Grenade() {
  IconPainter p(PORTRAIT);
  p.Circle({0.5f, 0.58f}, 0.3f, Color::FromRgba32(0x4E6B3AFF));
  p.Box({0.4f, 0.18f}, {0.6f, 0.3f}, DARK_STEEL, 0.02f);
  p.Ring({0.7f, 0.22f}, 0.08f, 0.025f, STEEL);
  return p.Bitmap();
}

}  // namespace

// The names are the keys under which the pictures are later registered, so a changed name makes
// lookups by the old one miss. Bitmaps are returned by value and the caller may move them out.
std::vector<std::pair<std::string, UiBitmap>> RolePictures() {
  std::vector<std::pair<std::string, UiBitmap>> all;
  all.emplace_back("Human", Human());
  // The two flags are horns, then jaws: Kira and Vora have horns, Rixa has jaws, Fyra has neither
  // and differs by colour alone.
  all.emplace_back("Kira", Monster(Color::FromRgba32(0xD8343FFF), Color::FromRgba32(0xFFE45CFF), true, false));
  all.emplace_back("Vora", Monster(Color::FromRgba32(0x8A3FD8FF), Color::FromRgba32(0xFF9A3CFF), true, false));
  all.emplace_back("Rixa", Monster(Color::FromRgba32(0x3FA55AFF), Color::FromRgba32(0xFFF2A0FF), false, true));
  all.emplace_back("Fyra", Monster(Color::FromRgba32(0xF07A2AFF), Color::FromRgba32(0xFF3030FF), false, false));
  all.emplace_back("GiantCamera", GiantCamera());
  all.emplace_back("GiantToilet", GiantToilet());
  all.emplace_back("weapon_pistol", Pistol());
  all.emplace_back("weapon_rifle", Rifle());
  all.emplace_back("weapon_sniper", Sniper());
  all.emplace_back("weapon_bat", Bat());
  all.emplace_back("weapon_sword", Sword());
  all.emplace_back("weapon_grenade", Grenade());
  return all;
}

}  // namespace hh::pictures
