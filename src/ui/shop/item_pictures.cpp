/*
 * Paints the shop, reward and preview pictures and registers them by name with an engine's UI.
 * Ensure walks the economy tables and Look handles one worn outfit; both go through AddPicture,
 * which skips names the library already has and otherwise takes the bitmap from a cache shared by
 * the whole process. Skins, hats, pets and looks are gathered as model parts and rendered by
 * PaintModel, while skills, nextbots, chests and coins are drawn with IconPainter in coordinates
 * from 0 to 1, y pointing down. A screen shows a picture by the name that Name, NextbotName,
 * ChestName or Look returns.
 */
#include "ui/shop/item_pictures.h"

#include <cmath>
#include <functional>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "core/prefab_storage.h"
#include "engine/assets/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/pictures.h"
#include "engine/ui/ui_system.h"
#include "progression/economy_tables.h"
#include "progression/mask_selector.h"
#include "ui/pictures/icon_painter.h"
#include "ui/shop/model_picture.h"

namespace hh::item_pictures {

namespace {

using engine::Matrix4;
using engine::Vector2;
using engine::Vector3;
using engine::ui::Color;
using engine::ui::UiBitmap;

constexpr float PI = 3.14159265f;
// Where a pet stands beside the figure of a look, turned a little towards the viewer.
const Vector3 PET_BESIDE{0.62f, 0, 0.25f};
constexpr float PET_TURN_DEGREES = 35;

// Moves 0xRRGGBB up one byte and fills the low byte with full alpha: 0xF28C28 becomes 0xF28C28FF.
Color Rgb(uint32_t rgb) { return Color::FromRgba32(rgb << 8 | 0xFF); }

// Pictures painted in this process, by content folder and name: every engine of a test run
// wants the same ones, and painting a model takes a few milliseconds.
const UiBitmap& Painted(const std::string& name, const std::function<UiBitmap()>& paint) {
  // A std::map never moves its elements, so the returned reference stays good while later pictures
  // are added. The content folder is part of the key because the same name can look different
  // under other content.
  static std::map<std::string, UiBitmap> painted;
  const std::string key = engine::Content::Root().string() + "|" + name;
  auto found = painted.find(key);
  if (found == painted.end()) found = painted.emplace(key, paint()).first;
  return found->second;
}

// Two checks guard the costly paint: the library's own, per engine, and the cache's, per process.
// A second engine therefore adds the picture without painting it again.
void AddPicture(engine::ui::PictureLibrary& library, const std::string& name, const std::function<UiBitmap()>& paint) {
  if (library.Find(name) < 0) library.Add(name, Painted(name, paint));
}

// The template an item is made from: the pool storage's, as the match uses it, else the content's
// template of that name.
const engine::Template* ItemTemplate(engine::Engine& engine, TypeEquipment type, int id) {
  // An id outside the list, or an empty slot in it, falls through to the lookup by name, for
  // example "Hat3" for hat 3. The result can still be null, so callers test it.
  if (const PrefabStorage* storage = PrefabStorage::Instance()) {
    const std::vector<const engine::Template*>& list = type == TypeEquipment::HAT ? storage->Hats : storage->Pets;
    if (id >= 0 && id < static_cast<int>(list.size()) && list[static_cast<size_t>(id)]) return list[static_cast<size_t>(id)];
  }
  return engine.templates().Find((type == TypeEquipment::HAT ? "Hat" : "Pet") + std::to_string(id));
}

// The drawn parts of a template, read off a copy made under an inactive stage, so that none of
// its components wakes up, and dropped at once.
void AddTemplate(ModelParts& parts, engine::Engine& engine, const engine::Template& item, const Matrix4& place) {
  engine::GameObject& stage = engine.CreateGameObject("PictureStage");
  stage.SetActive(false);
  engine::GameObject& copy = engine.Instantiate(item, Vector3(0), engine::IdentityRotation(), &stage.transform());
  AddObject(parts, copy, place);
  // The copy is a child of the stage and goes with it, so its parts have to be gathered before
  // this line.
  engine.DestroyImmediate(stage);
}

// Returns false for a skin outside the table, before the plan is touched, or when the body plan
// cannot be made.
bool SkinPlan(int skin, engine::FigureBodyPlan& plan) {
  const std::vector<SkinLook>& looks = EconomyTables::Shared().skins.skinTextures;
  if (skin < 0 || skin >= static_cast<int>(looks.size())) return false;
  const SkinLook& look = looks[static_cast<size_t>(skin)];
  return engine::MakeBodyPlan("humanoid", engine::FigureColors{look.primary, look.secondary, look.accent}, plan);
}

// A skin is shown as a portrait of the figure wearing it: framed from the hips up.
UiBitmap PaintSkin(int id) {
  ModelParts parts, upper;
  engine::FigureBodyPlan plan;
  if (SkinPlan(id, plan)) {
    AddFigure(parts, plan);
    // The legs are erased only after the whole figure has gone into the parts, so the first list
    // is complete and the second, which sets the framing, ends at the hips. With no plan both
    // lists stay empty.
    std::erase_if(plan.parts, [](const engine::FigurePart& part) {
      return part.joint == engine::FigureJoint::LegLeft || part.joint == engine::FigureJoint::LegRight;
    });
    AddFigure(upper, plan);
  }
  return PaintModel(parts, ITEM_SIZE, upper);
}

// A hat or pet without a template is painted from an empty list of parts, so its name still gets a
// picture.
UiBitmap PaintItem(engine::Engine& engine, TypeEquipment type, int id) {
  if (type == TypeEquipment::SKIN) return PaintSkin(id);
  ModelParts parts;
  if (const engine::Template* item = ItemTemplate(engine, type, id)) {
    AddTemplate(parts, engine, *item, Matrix4(1));
  }
  return PaintModel(parts, ITEM_SIZE);
}

UiBitmap PaintLook(engine::Engine& engine, int skin, int hat, int pet) {
  ModelParts parts;
  engine::FigureBodyPlan plan;
  // An unknown skin falls back to skin 0, so the preview keeps a figure to dress.
  if (!SkinPlan(skin, plan)) SkinPlan(0, plan);
  AddFigure(parts, plan);
  if (const engine::Template* item = hat >= 0 ? ItemTemplate(engine, TypeEquipment::HAT, hat) : nullptr) {
    // The hat's place depends on the joints, so the figure is posed with default inputs before the
    // hat is added.
    engine::FigureJointPoses joints;
    engine::PoseFigure(plan, engine::FigurePoseInputs{}, joints);
    AddTemplate(parts, engine, *item, HatPlacement(plan, joints));
  }
  if (const engine::Template* item = pet >= 0 ? ItemTemplate(engine, TypeEquipment::PET, pet) : nullptr) {
    // The translation is on the left, so the pet first turns about its own origin and then moves
    // to its place. The other order would swing it round the figure.
    const Matrix4 beside = glm::rotate(glm::translate(Matrix4(1), PET_BESIDE), PET_TURN_DEGREES * engine::kDeg2Rad, engine::kUp);
    AddTemplate(parts, engine, *item, beside);
  }
  return PaintModel(parts, LOOK_SIZE);
}

// --- Skills: a sign each for the moves the shop sells ---------------------------------------

void Burst(IconPainter& p, Color color) {
  // Twenty-four points 15 degrees apart, alternating between radius 0.47 and 0.34, give twelve
  // spikes. The first lies at (0.97, 0.5), so the tips stay inside the icon.
  std::vector<Vector2> points;
  for (int i = 0; i < 24; ++i) {
    const float a = static_cast<float>(i) * PI / 12, r = i % 2 ? 0.34f : 0.47f;
    points.push_back({0.5f + r * std::cos(a), 0.5f + r * std::sin(a)});
  }
  p.Polygon(points, color);
}

// Within each case the shapes go from back to front, since a later one covers an earlier one;
// reordering the calls changes the picture.
UiBitmap Skill(int id) {
  IconPainter p(ITEM_SIZE);
  const Color dark = Rgb(0x1B1B24);
  switch (id) {
    case 0:  // a jab: a fist on an orange burst
      Burst(p, Rgb(0xF28C28));
      // The dark box reaches 0.03 further on each side than the one drawn over it, which leaves an
      // outline round the fist.
      p.Box({0.28f, 0.3f}, {0.74f, 0.72f}, dark, 0.1f);
      p.Box({0.31f, 0.33f}, {0.71f, 0.69f}, Rgb(0xFFD9B3), 0.08f);
      for (float y : {0.43f, 0.53f}) p.Line({0.33f, y}, {0.6f, y}, 0.025f, dark);
      p.Box({0.56f, 0.33f}, {0.71f, 0.5f}, Rgb(0xF2C19B), 0.05f);
      break;
    case 1:  // a shock: a lightning bolt
      p.Circle({0.5f, 0.5f}, 0.45f, Rgb(0x2E3A8C));
      p.Polygon({{0.58f, 0.08f}, {0.28f, 0.55f}, {0.47f, 0.55f}, {0.38f, 0.92f}, {0.74f, 0.42f}, {0.54f, 0.42f}}, Rgb(0xFFE14D));
      break;
    case 2:  // a whirl: three sweeping arcs
      p.Circle({0.5f, 0.5f}, 0.45f, Rgb(0x1C6E7A));
      for (int i = 0; i < 3; ++i) {
        const float start = static_cast<float>(i) * 2 * PI / 3;
        for (int s = 0; s < 12; ++s) {
          // Segments advance by 0.14 radians but span 0.16, so neighbours overlap and the arc has
          // no gaps. Over the twelve segments the radius shrinks from 0.34 to 0.208 and the width
          // from 0.07 to 0.026, which gives the tapering sweep.
          const float a0 = start + static_cast<float>(s) * 0.14f, a1 = a0 + 0.16f, r = 0.34f - static_cast<float>(s) * 0.012f;
          p.Line({0.5f + r * std::cos(a0), 0.5f + r * std::sin(a0)}, {0.5f + r * std::cos(a1), 0.5f + r * std::sin(a1)},
                 0.07f - static_cast<float>(s) * 0.004f, Rgb(0x9FF2FF));
        }
      }
      break;
    case 3:  // a blaze: a flame
      p.Circle({0.5f, 0.5f}, 0.45f, Rgb(0x5A1616));
      p.Circle({0.5f, 0.62f}, 0.24f, Rgb(0xFF5A1F));
      p.Polygon({{0.26f, 0.6f}, {0.5f, 0.08f}, {0.74f, 0.6f}}, Rgb(0xFF5A1F));
      p.Circle({0.5f, 0.68f}, 0.13f, Rgb(0xFFD24D));
      p.Polygon({{0.37f, 0.66f}, {0.52f, 0.34f}, {0.63f, 0.66f}}, Rgb(0xFFD24D));
      break;
    default:  // a move the signs do not know yet: a plain star
      p.Circle({0.5f, 0.5f}, 0.45f, Rgb(0x4A5670));
      Burst(p, Rgb(0xC9D2E6));
      break;
  }
  return p.Bitmap();
}

// --- Nextbots: their strokes, back to front ------------------------------------------------

bool InsidePolygon(const std::vector<Vector2>& points, Vector2 q) {
  // Even-odd test: each edge crossed by a ray from q towards +x flips the answer. For the triangle
  // (-0.7, -0.05), (0.7, -0.05), (0, -0.9) and q = (0, -0.5), the slanted edges meet that height
  // at x = -0.33 and 0.33; only the second lies to the right, so q is inside. A level edge fails
  // the first comparison, which also keeps the division from meeting a zero height.
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vector2 a = points[i], b = points[j];
    if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

float SegmentDistance(Vector2 q, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  // The clamp keeps the nearest point on the segment, so comparing the distance with a limit gives
  // a stroke with round ends. The two ends must differ, or the division is by zero.
  const float t = std::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(q - (a + ab * t));
}

// Whether the point (x, y) of a symbol's own square (-1 .. 1, y up) is inside the symbol.
bool InsideSymbol(engine::BillboardPicture symbol, Vector2 q) {
  using engine::BillboardPicture;
  const float r = glm::length(q);
  switch (symbol) {
    case BillboardPicture::Disc: return r <= 0.9f;
    case BillboardPicture::Ring: return r <= 0.9f && r >= 0.62f;
    case BillboardPicture::Star: {
      std::vector<Vector2> points;
      for (int i = 0; i < 10; ++i) {
        // Starts straight up and alternates reach 0.92 with 0.38 every 36 degrees: five points,
        // one at the top.
        const float a = PI / 2 + static_cast<float>(i) * PI / 5, reach = i % 2 ? 0.38f : 0.92f;
        points.push_back({reach * std::cos(a), reach * std::sin(a)});
      }
      return InsidePolygon(points, q);
    }
    case BillboardPicture::Heart:
      // Two discs make the lobes and a triangle pointing down makes the tip.
      return glm::length(q - Vector2(-0.4f, 0.25f)) <= 0.45f || glm::length(q - Vector2(0.4f, 0.25f)) <= 0.45f ||
             InsidePolygon({{-0.84f, 0.1f}, {0.84f, 0.1f}, {0, -0.85f}}, q);
    case BillboardPicture::Exclamation:
      return SegmentDistance(q, {0, 0.72f}, {0, -0.2f}) <= 0.16f || glm::length(q - Vector2(0, -0.68f)) <= 0.17f;
    case BillboardPicture::Question: {
      const Vector2 c = q - Vector2(0, 0.38f);
      // The hook is a ring between radius 0.22 and 0.5 round (0, 0.38) with its lower left quarter
      // cut away; the stem and the dot follow below.
      const bool hook = std::abs(glm::length(c) - 0.36f) <= 0.14f && !(c.x < 0 && c.y < 0);
      return hook || SegmentDistance(q, {0, 0.02f}, {0, -0.3f}) <= 0.14f || glm::length(q - Vector2(0, -0.7f)) <= 0.16f;
    }
    case BillboardPicture::Arrow:
      return InsidePolygon({{-0.7f, -0.05f}, {0.7f, -0.05f}, {0, -0.9f}}, q) || (std::abs(q.x) <= 0.2f && q.y >= -0.1f && q.y <= 0.85f);
    case BillboardPicture::Cross:
      return SegmentDistance(q, {-0.7f, -0.7f}, {0.7f, 0.7f}) <= 0.18f || SegmentDistance(q, {-0.7f, 0.7f}, {0.7f, -0.7f}) <= 0.18f;
    case BillboardPicture::Splat: {
      // A solid core with seven drops round it. Steps of 2.4 radians scatter the drops instead of
      // lining them up, at distances of 0.55, 0.63 or 0.71.
      if (r <= 0.5f) return true;
      for (int i = 0; i < 7; ++i) {
        const float a = static_cast<float>(i) * 2.4f, reach = 0.55f + 0.08f * static_cast<float>(i % 3);
        if (glm::length(q - reach * Vector2(std::cos(a), std::sin(a))) <= 0.1f + 0.03f * static_cast<float>(i % 2)) return true;
      }
      return false;
    }
  }
  return false;
}

UiBitmap Nextbot(const NextBotImage& image) {
  constexpr float SPAN = 2.5f;  // picture units across the icon
  IconPainter p(ITEM_SIZE);
  for (const NextBotStroke& stroke : image.strokes) {
    // InsideSymbol's point is divided by this half size, so a stroke of zero width or height is
    // given a tiny one.
    const Vector2 half = glm::max(stroke.size * 0.5f, Vector2(1e-3f));
    // Stroke offsets have y up and the icon has y down, so the top edge of a stroke gives the
    // smaller y. Offset (0.5, 0.5) with size (1, 1) covers (0.5, 0.1) to (0.9, 0.5).
    const Vector2 min(0.5f + (stroke.offset.x - half.x) / SPAN, 0.5f - (stroke.offset.y + half.y) / SPAN);
    const Vector2 max(0.5f + (stroke.offset.x + half.x) / SPAN, 0.5f - (stroke.offset.y - half.y) / SPAN);
    const Color color{stroke.color.x, stroke.color.y, stroke.color.z, stroke.color.w};
    p.Shape(min, max, color, [&](float x, float y) {
      // Undoes the mapping above for each tested point: icon point (0.7, 0.3) goes back to (0.5,
      // 0.5), which for that same stroke is the symbol's centre, (0, 0).
      const Vector2 picture((x - 0.5f) * SPAN, (0.5f - y) * SPAN);
      return InsideSymbol(stroke.picture, (picture - stroke.offset) / half);
    });
  }
  return p.Bitmap();
}

// --- Chests, coins and the end of ads ------------------------------------------------------

UiBitmap Chest(bool open) {
  IconPainter p(ITEM_SIZE);
  const Color wood = Rgb(0x8A4B22), dark = Rgb(0x3D1F0E), band = Rgb(0xE8B43A);
  if (open) {
    // The last byte is the alpha, 0x70, so the glow is half see-through, unlike the colours made
    // by Rgb.
    p.Circle({0.5f, 0.42f}, 0.36f, Color::FromRgba32(0xFFE27A70));
    p.Polygon({{0.14f, 0.2f}, {0.86f, 0.2f}, {0.8f, 0.42f}, {0.2f, 0.42f}}, dark);
    p.Circle({0.36f, 0.5f}, 0.09f, band);
    p.Circle({0.52f, 0.47f}, 0.1f, band);
    p.Circle({0.66f, 0.51f}, 0.08f, band);
  } else {
    p.Box({0.12f, 0.2f}, {0.88f, 0.48f}, wood, 0.12f);
    p.Box({0.12f, 0.44f}, {0.88f, 0.5f}, dark);
  }
  p.Box({0.12f, 0.5f}, {0.88f, 0.86f}, wood, 0.04f);
  // On a closed chest the bands run on over the lid from 0.2; on an open one they start at the
  // body's edge, 0.5.
  for (float x : {0.2f, 0.76f}) p.Box({x, open ? 0.5f : 0.2f}, {x + 0.06f, 0.86f}, band);
  if (!open) {
    p.Box({0.42f, 0.42f}, {0.58f, 0.6f}, band, 0.03f);
    p.Circle({0.5f, 0.5f}, 0.03f, dark);
  }
  return p.Bitmap();
}

UiBitmap Coins() {
  IconPainter p(ITEM_SIZE);
  const Color rim = Rgb(0xC98A12), face = Rgb(0xFFC83D);
  // The upper coin comes last so that it lies over the two below it.
  for (Vector2 c : {Vector2(0.34f, 0.66f), Vector2(0.66f, 0.66f), Vector2(0.5f, 0.4f)}) {
    p.Circle(c, 0.24f, rim);
    p.Circle(c, 0.19f, face);
    p.Box(c - Vector2(0.03f, 0.11f), c + Vector2(0.03f, 0.11f), rim, 0.02f);
  }
  return p.Bitmap();
}

UiBitmap NoAds() {
  IconPainter p(ITEM_SIZE);
  const Color white = Color::White();
  // A box and a triangle form a white camera; the red ring and slash must follow to cross it out.
  p.Box({0.14f, 0.3f}, {0.68f, 0.7f}, white, 0.07f);
  p.Polygon({{0.68f, 0.5f}, {0.9f, 0.32f}, {0.9f, 0.68f}}, white);
  p.Ring({0.5f, 0.5f}, 0.46f, 0.08f, Rgb(0xE5484D));
  p.Line({0.2f, 0.2f}, {0.8f, 0.8f}, 0.08f, Rgb(0xE5484D));
  return p.Bitmap();
}

}  // namespace

// Ensure adds pictures under these same names, so a change here reaches both sides. Coins share
// one picture whatever the id.
std::string Name(TypeEquipment type, int id) {
  if (type == TypeEquipment::COIN) return COINS;
  return std::string("item/") + TypeEquipmentName(type) + "/" + std::to_string(id);
}

std::string NextbotName(int id) { return "item/NEXTBOT/" + std::to_string(id); }

std::string ChestName(bool open) { return open ? "item/ChestOpen" : "item/ChestClosed"; }

// Safe to call again, as names already present are skipped. The painters capture by reference,
// which holds because AddPicture runs them, if at all, before it returns.
void Ensure(engine::Engine& engine, const EconomyTables& tables) {
  auto* ui = engine.GetSystem<engine::ui::UiSystem>();
  if (!ui) return;
  engine::ui::PictureLibrary& library = ui->pictureLibrary();
  for (TypeEquipment type : {TypeEquipment::HAT, TypeEquipment::SKIN, TypeEquipment::PET}) {
    for (const DataShop& item : tables.shop.List(type)) {
      AddPicture(library, Name(type, item.idSkin), [&engine, type, &item] { return PaintItem(engine, type, item.idSkin); });
    }
  }
  // Event skins use the same names as shop skins, so an id found in both lists is added once.
  for (const ItemEventData& skin : tables.shopEvent.eventSkinDatas) {
    AddPicture(library, Name(TypeEquipment::SKIN, skin.Id), [&engine, &skin] { return PaintItem(engine, TypeEquipment::SKIN, skin.Id); });
  }
  for (const DataShop& skill : tables.shop.listDataShopSkills) {
    AddPicture(library, Name(TypeEquipment::SKILL, skill.idSkin), [&skill] { return Skill(skill.idSkin); });
  }
  // Nextbots are named by their position in the image list, so reordering that list changes which
  // picture an id shows.
  for (size_t i = 0; i < tables.nextBotData.images.size(); ++i) {
    AddPicture(library, NextbotName(static_cast<int>(i)), [&tables, i] { return Nextbot(tables.nextBotData.images[i]); });
  }
  AddPicture(library, ChestName(false), [] { return Chest(false); });
  AddPicture(library, ChestName(true), [] { return Chest(true); });
  AddPicture(library, COINS, Coins);
  AddPicture(library, NO_ADS, NoAds);
}

// Skin 2 with hat 0 and no pet is named "look/2/0/-1". The name comes back even when there is no
// UI to add the picture to. Repeated calls for the same look cost only the name and a lookup.
std::string Look(engine::Engine& engine, int skin, int hat, int pet) {
  const std::string name = "look/" + std::to_string(skin) + "/" + std::to_string(hat) + "/" + std::to_string(pet);
  if (auto* ui = engine.GetSystem<engine::ui::UiSystem>()) {
    AddPicture(ui->pictureLibrary(), name, [&engine, skin, hat, pet] { return PaintLook(engine, skin, hat, pet); });
  }
  return name;
}

}  // namespace hh::item_pictures
