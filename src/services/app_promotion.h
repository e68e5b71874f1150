#pragma once
// The cross-promotion list: the maker's other apps, as the promotion server sends it. Every
// field is checked as it is read; an app with a bad field is left out (logged with the source,
// its place in the list and the field) and the rest stay. A package name becomes part of a cache
// file's name, so only names made of letters, digits, '.', '_' and '-' (not starting with '.')
// are accepted: nothing from the server can point a file outside the cache folder.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hh {

enum class CreativeType { Image = 0, Gif = 1, Video = 2 };
enum class TypeMoreGamePanel { SceneMainHome = 0, SceneChoose = 1, Pause_SceneLevel = 2, EndGame_SceneLevel = 3, Reborn_SceneLevel = 4 };

const char* CreativeTypeName(CreativeType type);
const char* TypeMoreGamePanelName(TypeMoreGamePanel type);

// What the list says of an app, and of the list itself.
struct PromotionInfo {
  std::string PackageName;
  std::string Name;
  std::string Description;
  std::string Icon;
  std::string Bonus;
  int64_t Platform = 0;
  std::string Url;  // the store link
};

struct PromotionConfig : PromotionInfo {
  int Version = 0;  // of its creative
  int Id = 0;
  std::string Creative;
  CreativeType Type = CreativeType::Image;
};

struct AppPromotion : PromotionInfo {
  std::vector<PromotionConfig> App;

  // The list in `json`, or nothing (logged, naming `source`) when it is not a list at all.
  static std::optional<AppPromotion> Parse(std::string_view json, std::string_view source);
};

// Letters, digits, '.', '_' and '-', not starting with '.', at most 128 characters.
bool IsSafePackageName(std::string_view name);

}  // namespace hh
