/*
 * Turns the promotion server's JSON into an AppPromotion, and gives the enum values their names as
 * text. Parse refuses oversized or wrongly shaped text as a whole, then reads the list's own
 * fields and its apps through one JsonReader. That reader's growing error list is the shared
 * state: an app is kept only if reading it added no error.
 */
#include "services/app_promotion.h"

#include <cctype>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/assets/json_reader.h"

namespace hh {

namespace {

constexpr size_t MAX_LIST_BYTES = 512u << 10;
constexpr size_t MAX_APPS = 100;

int64_t ReadInt64(const engine::JsonObject& object, const char* field) {
  // The bounds are plus and minus 2 to the power 53, up to which a double holds each whole number
  // exactly, so the cast loses nothing but a fraction.
  return static_cast<int64_t>(object.Double(field, 0, engine::Between(-9007199254740992.0, 9007199254740992.0)));
}

void ReadInfo(const engine::JsonObject& object, PromotionInfo& info) {
  info.PackageName = object.String("PackageName", "");
  info.Name = object.String("Name", "");
  info.Description = object.String("Description", "");
  info.Icon = object.String("Icon", "");
  info.Bonus = object.String("Bonus", "");
  info.Platform = ReadInt64(object, "Platform");
  info.Url = object.String("Url", "");
}

PromotionConfig ReadApp(const engine::JsonObject& entry) {
  PromotionConfig app;
  ReadInfo(entry, app);
  app.Version = entry.Int("Version", 0);
  app.Id = entry.Int("Id", 0, engine::AtLeast(0));
  app.Creative = entry.String("Creative", "");
  // Bounded to the values CreativeType has, 0 to 2; a new creative type needs this bound raised
  // too.
  app.Type = static_cast<CreativeType>(entry.Int("Type", 0, engine::Between(0, 2)));
  if (!IsSafePackageName(app.PackageName)) entry.Error("PackageName", "must be letters, digits, '.', '_' or '-'");
  return app;
}

}  // namespace

const char* CreativeTypeName(CreativeType type) {
  switch (type) {
    case CreativeType::Image: return "Image";
    case CreativeType::Gif: return "Gif";
    case CreativeType::Video: return "Video";
  }
  return "Image";
}

const char* TypeMoreGamePanelName(TypeMoreGamePanel type) {
  switch (type) {
    case TypeMoreGamePanel::SceneMainHome: return "SceneMainHome";
    case TypeMoreGamePanel::SceneChoose: return "SceneChoose";
    case TypeMoreGamePanel::Pause_SceneLevel: return "Pause_SceneLevel";
    case TypeMoreGamePanel::EndGame_SceneLevel: return "EndGame_SceneLevel";
    case TypeMoreGamePanel::Reborn_SceneLevel: return "Reborn_SceneLevel";
  }
  return "EndGame_SceneLevel";
}

bool IsSafePackageName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char c : name) {
    // The cast keeps a negative char from reaching isalnum, where the behaviour would be
    // undefined. A slash fails this test, so an accepted name is a single path component; a..b
    // passes.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
  }
  return true;
}

// An app with any bad field is left out; the others stay.
std::optional<AppPromotion> AppPromotion::Parse(std::string_view text, std::string_view source) {
  std::string error;
  const bool tooLarge = text.size() > MAX_LIST_BYTES;
  const std::optional<engine::Json> json = tooLarge ? std::nullopt : engine::ParseJson(text, source, error);
  if (!json || !json->is_object() || !json->contains("App")) {
    const std::string why = tooLarge ? std::string(source) + ": too large for a list"
                            : !json  ? error
                                     : std::string(source) + ": not a list of apps";
    engine::Log::Problem("Cross-promotion: " + why);
    return std::nullopt;
  }
  engine::JsonReader reader(*json, std::string(source));
  const engine::JsonObject root = reader.Root();
  AppPromotion list;
  ReadInfo(root, list);
  for (const engine::JsonObject& entry : root.Objects("App")) {
    // Taken afresh for each app: if the list's own fields left 1 error, an app that keeps the
    // count at 1 stays and one that raises it to 2 is left out.
    const size_t errorsBefore = reader.errors().size();
    PromotionConfig app = ReadApp(entry);
    // Once 100 apps are kept, further entries are still read, so their errors are logged as well.
    if (reader.errors().size() == errorsBefore && list.App.size() < MAX_APPS) list.App.push_back(std::move(app));
  }
  for (const std::string& e : reader.errors()) engine::Log::Problem("Cross-promotion: " + e);
  return list;
}

}  // namespace hh
