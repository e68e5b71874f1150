/*
 * Keeps picture files named by package and id, with the version held in the preference store under
 * the package name. ImageFile builds the path that Read, Write and Forget go through, and refuses
 * unsuitable names. Write stores the version after the file is in place, and Read returns bytes
 * only when that version equals the app's and the file opens.
 */
#include "services/creative_cache.h"

#include <fstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace hh {

namespace {

std::string VersionKey(const PromotionConfig& app) { return CreativeCache::VERSION_KEY_PREFIX + app.PackageName; }

// Works on the path text without touching the disk: against folder d/Image, d/Image/a7 gives a7
// and passes, while d/b gives ../b and is refused.
bool IsInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
  const std::filesystem::path relative = file.lexically_normal().lexically_relative(folder.lexically_normal());
  return !relative.empty() && *relative.begin() != ".." && relative.is_relative();
}

}  // namespace

std::optional<std::filesystem::path> CreativeCache::ImageFile(const PromotionConfig& app) const {
  if (!IsSafePackageName(app.PackageName)) return std::nullopt;
  const std::filesystem::path folder = root_ / "Image";
  std::filesystem::path file = folder / (app.PackageName + std::to_string(app.Id));
  if (!IsInside(file, folder)) return std::nullopt;
  return file;
}

std::optional<std::vector<std::uint8_t>> CreativeCache::Read(const PromotionConfig& app) const {
  const std::optional<std::filesystem::path> file = ImageFile(app);
  // A missing key reads as 0, so for an app of Version 0 this test passes and opening the file
  // decides.
  if (!file || engine::Prefs::GetInt(VersionKey(app), 0) != app.Version) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Written beside the file first and then moved over it, so a crash never leaves half a picture
// under the name of a whole one.
bool CreativeCache::Write(const PromotionConfig& app, const std::vector<std::uint8_t>& bytes) const {
  const std::optional<std::filesystem::path> file = ImageFile(app);
  if (!file) {
    engine::Log::Problem("Cross-promotion: " + app.PackageName + " cannot be a cache file name; not kept");
    return false;
  }
  std::error_code ec;
  // An error here is not examined: without the folder the stream cannot open, and the write check
  // below reports it.
  std::filesystem::create_directories(file->parent_path(), ec);
  const std::filesystem::path temporary = file->string() + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      engine::Log::Problem("Cross-promotion: cannot write " + temporary.string());
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::filesystem::rename(temporary, *file, ec);
  if (ec) {
    engine::Log::Problem("Cross-promotion: cannot keep " + file->string() + ": " + ec.message());
    std::filesystem::remove(temporary, ec);
    return false;
  }
  // Stored last: set earlier, a failed rename would leave the old picture passing as the new
  // version.
  engine::Prefs::SetInt(VersionKey(app), app.Version);
  return true;
}

void CreativeCache::Forget(const PromotionConfig& app) const {
  std::error_code ec;
  if (const auto file = ImageFile(app)) std::filesystem::remove(*file, ec);
  engine::Prefs::DeleteKey(VersionKey(app));
}

}  // namespace hh
