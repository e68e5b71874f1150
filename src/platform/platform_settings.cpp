/*
 * Overlays the fields of a JSON file on the defaults of the settings struct, driven by one table
 * of names and member pointers. Load uses the table twice: to report keys it does not hold, then
 * to read its entries through a reader that gathers errors. The type of the member pointer selects
 * the conversion and the range. Failures end in the log, and the caller gets settings back either
 * way.
 */
#include "platform/platform_settings.h"

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <variant>

#include "engine/assets/json_reader.h"
#include "engine/core/log.h"

namespace platform {

namespace {

using Field = std::variant<bool PlatformSettings::*, float PlatformSettings::*, double PlatformSettings::*,
                           std::string PlatformSettings::*>;

struct NamedField {
  const char* name;
  Field field;
};

// A new setting needs a row here: without one its key is reported as unknown and its default
// stays.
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

// Reads the field over its default; durations and amounts must not be negative, the fill rate
// is a share.
void Read(PlatformSettings& settings, const engine::JsonObject& root, const NamedField& named) {
  // The lambda is compiled once for each member pointer type, so T is the field's type and `if
  // constexpr` keeps just the matching read.
  std::visit(
      [&](auto member) {
        using T = std::remove_reference_t<decltype(settings.*member)>;
        T& value = settings.*member;
        if constexpr (std::is_same_v<T, bool>) {
          value = root.Bool(named.name, value);
        } else if constexpr (std::is_same_v<T, std::string>) {
          value = root.String(named.name, value);
        } else if constexpr (std::is_same_v<T, float>) {
          value = root.Float(named.name, value, engine::AtLeast(0));
        } else {
          // Two doubles share this branch, so the pointer itself tells them apart: adFillRate is
          // held to 0..1, impressionRevenueUsd has just a lower bound of 0.
          const bool share = member == &PlatformSettings::adFillRate;
          value = root.Double(named.name, value, share ? engine::Between(0, 1) : engine::AtLeast(0));
        }
      },
      named.field);
}

}  // namespace

PlatformSettings PlatformSettings::Load(const std::filesystem::path& file) {
  PlatformSettings settings;
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be examined gives false and counts
  // as a missing file.
  if (!std::filesystem::exists(file, ec)) return settings;  // every service behaves as on a well-connected phone
  std::string error;
  const std::optional<engine::Json> json = engine::ReadJsonFile(file, error);
  if (!json) {
    engine::Log::Problem("Platform settings: " + error + "; the defaults apply");
    return settings;
  }
  engine::JsonReader reader(*json, file.string());
  const engine::JsonObject root = reader.Root();
  for (const std::string& key : root.Keys()) {
    const bool known = std::any_of(std::begin(FIELDS), std::end(FIELDS), [&](const NamedField& f) { return key == f.name; });
    if (!known) root.Error(key, "is not a setting; it is ignored");
  }
  for (const NamedField& named : FIELDS) Read(settings, root, named);
  // Comes after both loops, since unknown keys and bad values gather in the reader until here.
  for (const std::string& e : reader.errors()) engine::Log::Problem("Platform settings: " + e);
  return settings;
}

}  // namespace platform
