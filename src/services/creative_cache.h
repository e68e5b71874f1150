#pragma once
// The promoted apps' pictures kept on the device, by version: AppPromotion/Image/<package><id>
// under the data dir, and the version kept under "VantorPromoVersion_" + package in the
// preference store. A creative is read from the device while its kept version is the one the
// list names; otherwise it is downloaded again. Every path is checked to stay inside the cache
// folder before it is touched.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "services/app_promotion.h"

namespace hh {

class CreativeCache {
 public:
  static constexpr const char* VERSION_KEY_PREFIX = "VantorPromoVersion_";

  explicit CreativeCache(std::filesystem::path dataDir) : root_(std::move(dataDir) / "AppPromotion") {}

  // The picture's file, or nothing when the app's names would lead outside the folder.
  std::optional<std::filesystem::path> ImageFile(const PromotionConfig& app) const;
  // The kept bytes when they are of the app's version.
  std::optional<std::vector<std::uint8_t>> Read(const PromotionConfig& app) const;
  // Replaces the kept picture and its version; false (logged) when it cannot be written.
  bool Write(const PromotionConfig& app, const std::vector<std::uint8_t>& bytes) const;
  // Forgets a kept picture that turned out unreadable, so the next load downloads it.
  void Forget(const PromotionConfig& app) const;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace hh
