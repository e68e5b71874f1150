#include "platform/platform_settings.h"

#include <fstream>
#include <sstream>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace platform {

namespace {

using Json = nlohmann::json;
using Field = std::variant<bool PlatformSettings::*, float PlatformSettings::*, double PlatformSettings::*,
                           std::string PlatformSettings::*>;

struct NamedField {
  const char* name;
  Field field;
};

const NamedField FIELDS[] = {
    {"network", &PlatformSettings::network},
    {"adsAvailable", &PlatformSettings::adsAvailable},
    {"rewardedAvailable", &PlatformSettings::rewardedAvailable},
    {"interstitialAvailable", &PlatformSettings::interstitialAvailable},
    {"bannerAvailable", &PlatformSettings::bannerAvailable},
    {"appOpenAvailable", &PlatformSettings::appOpenAvailable},
    {"adFillDelaySeconds", &PlatformSettings::adFillDelaySeconds},
    {"adDurationSeconds", &PlatformSettings::adDurationSeconds},
    {"adNetwork", &PlatformSettings::adNetwork},
    {"country", &PlatformSettings::country},
    {"impressionRevenueUsd", &PlatformSettings::impressionRevenueUsd},
    {"analyticsAvailable", &PlatformSettings::analyticsAvailable},
    {"remoteConfigDelaySeconds", &PlatformSettings::remoteConfigDelaySeconds},
    {"reviewDelaySeconds", &PlatformSettings::reviewDelaySeconds},
    {"adFillRate", &PlatformSettings::adFillRate},
    {"remoteConfigUrl", &PlatformSettings::remoteConfigUrl},
    {"promotionServerUrl", &PlatformSettings::promotionServerUrl},
};

// Writes `value` into the field when the types agree; false otherwise. Durations and amounts
// must not be negative.
bool Assign(PlatformSettings& settings, const Field& field, const Json& value) {
  return std::visit(
      [&](auto member) {
        using T = std::remove_reference_t<decltype(settings.*member)>;
        if constexpr (std::is_same_v<T, bool>) {
          if (!value.is_boolean()) return false;
        } else if constexpr (std::is_same_v<T, std::string>) {
          if (!value.is_string()) return false;
        } else {
          if (!value.is_number() || value.get<double>() < 0) return false;
        }
        settings.*member = value.get<T>();
        return true;
      },
      field);
}

}  // namespace

PlatformSettings PlatformSettings::Load(const std::filesystem::path& file) {
  PlatformSettings settings;
  std::ifstream in(file, std::ios::binary);
  if (!in) return settings;  // no file: every service behaves as on a well-connected phone
  std::stringstream text;
  text << in.rdbuf();
  const Json json = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) {
    engine::Log::Problem("Platform settings: " + file.string() + " is not a JSON object; the defaults apply");
    return settings;
  }
  for (const auto& [key, value] : json.items()) {
    const NamedField* known = nullptr;
    for (const NamedField& f : FIELDS) {
      if (key == f.name) known = &f;
    }
    if (!known) {
      engine::Log::Problem("Platform settings: " + file.string() + ": unknown setting \"" + key + "\" is ignored");
    } else if (!Assign(settings, known->field, value)) {
      engine::Log::Problem("Platform settings: " + file.string() + ": \"" + key + "\" has the wrong type or sign (" +
                           value.dump() + "); its default is kept");
    }
  }
  return settings;
}

}  // namespace platform
