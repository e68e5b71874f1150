#include "services/app_promotion.h"

#include <cctype>

#include "engine/core/log.h"
#include "platform/json_document.h"

namespace hh {

namespace {

using Json = nlohmann::json;

constexpr size_t MAX_LIST_BYTES = 512u << 10;
constexpr size_t MAX_APPS = 100;

// Reads one object's fields, remembering the first that is wrong.
class Fields {
 public:
  Fields(const Json& object, std::string where) : object_(object), where_(std::move(where)) {}

  void Text(const char* name, std::string& out) {
    if (const Json* v = Find(name); v && Check(v->is_string(), name, "a text")) out = v->get<std::string>();
  }
  void Int(const char* name, int& out) {
    if (const Json* v = Find(name); v && Check(v->is_number_integer() && FitsInt(*v), name, "a whole number")) {
      out = v->get<int>();
    }
  }
  void Int64(const char* name, int64_t& out) {
    if (const Json* v = Find(name); v && Check(v->is_number_integer(), name, "a whole number")) out = v->get<int64_t>();
  }
  void Type(const char* name, CreativeType& out) {
    int value = 0;
    Int(name, value);
    if (Check(value >= 0 && value <= 2, name, "0, 1 or 2")) out = static_cast<CreativeType>(value);
  }
  void Require(bool ok, const char* name, const char* what) { Check(ok, name, what); }
  bool ok() const { return ok_; }

 private:
  static bool FitsInt(const Json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(INT32_MAX);
    const int64_t i = v.get<int64_t>();
    return i >= INT32_MIN && i <= INT32_MAX;
  }
  // Absent fields keep their defaults.
  const Json* Find(const char* name) {
    const auto it = object_.find(name);
    return it == object_.end() || it->is_null() ? nullptr : &*it;
  }
  bool Check(bool ok, const char* name, const char* what) {
    if (!ok && ok_) engine::Log::Problem("Cross-promotion: " + where_ + ": " + name + " must be " + what);
    ok_ = ok_ && ok;
    return ok;
  }

  const Json& object_;
  std::string where_;
  bool ok_ = true;
};

std::optional<PromotionConfig> ReadApp(const Json& entry, const std::string& where) {
  if (!entry.is_object()) {
    engine::Log::Problem("Cross-promotion: " + where + " is not an object");
    return std::nullopt;
  }
  PromotionConfig app;
  Fields f(entry, where);
  f.Int("Version", app.Version);
  f.Int("Id", app.Id);
  f.Text("PackageName", app.PackageName);
  f.Text("Name", app.Name);
  f.Text("Description", app.Description);
  f.Text("Icon", app.Icon);
  f.Text("Bonus", app.Bonus);
  f.Int64("Platform", app.Platform);
  f.Text("Url", app.Url);
  f.Text("Creative", app.Creative);
  f.Type("Type", app.Type);
  f.Require(IsSafePackageName(app.PackageName), "PackageName", "letters, digits, '.', '_' or '-'");
  f.Require(app.Id >= 0, "Id", "zero or more");
  return f.ok() ? std::optional(app) : std::nullopt;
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
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
  }
  return true;
}

std::optional<AppPromotion> AppPromotion::Parse(std::string_view text, std::string_view source) {
  std::string error;
  const std::optional<Json> json = platform::ParseJsonDocument(text, source, error, {MAX_LIST_BYTES, 8});
  if (!json || !json->is_object()) {
    engine::Log::Problem("Cross-promotion: " + (json ? std::string(source) + " is not an object" : error));
    return std::nullopt;
  }
  AppPromotion list;
  Fields f(*json, std::string(source));
  f.Text("PackageName", list.PackageName);
  f.Text("Name", list.Name);
  f.Text("Description", list.Description);
  f.Text("Icon", list.Icon);
  f.Text("Bonus", list.Bonus);
  f.Int64("Platform", list.Platform);
  f.Text("Url", list.Url);
  const auto apps = json->find("App");
  f.Require(apps != json->end() && apps->is_array(), "App", "a list of apps");
  if (!f.ok()) return std::nullopt;
  for (size_t i = 0; i < apps->size() && list.App.size() < MAX_APPS; ++i) {
    if (auto app = ReadApp((*apps)[i], std::string(source) + ": App[" + std::to_string(i) + "]")) {
      list.App.push_back(std::move(*app));
    }
  }
  return list;
}

}  // namespace hh
