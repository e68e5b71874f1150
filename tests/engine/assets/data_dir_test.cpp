/*
 * Checks how the folder for saved data is chosen, created and made known. DataDir::Resolve takes
 * an optional override, or else works from XDG_DATA_HOME and HOME; it creates the folder, and
 * Path() and File() then build on the result. That result, the environment and the working folder
 * belong to the whole process, so the tests put back the environment and working folder they
 * change. An unusable default falls back to a temporary folder, while an unusable override is an
 * error.
 */
#include "engine/assets/data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "platform/scratch_dir.h"

using engine::DataDir;
using testing_support::ReadFile;
using testing_support::ScratchDir;
namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvironmentGuard {
 public:
  // Goes backwards so that the oldest value wins when one name was set twice. If HOME is a and is
  // set to b and then c, the saved values are a and b; undoing b first and a last ends at a.
  ~EnvironmentGuard() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }
  void Set(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    // The old value is copied before the variable changes, because the pointer from getenv may not
    // survive setenv. A variable that was unset is saved as nothing, so it can be unset again and
    // not left empty.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Keeps an unset variable apart from an empty one; both must lead to the folder under home.
struct LocationCase {
  const char* name;
  std::optional<std::string> xdgDataHome;  // nothing: unset
  const char* expectedUnderScratch;
};

TEST(DataDir, DefaultLocationFollowsTheBaseDirectoryRules) {
  ScratchDir scratch;
  const std::string home = (scratch / "home").string();
  const std::string xdg = (scratch / "xdg").string();
  const std::vector<LocationCase> cases = {
      {"absolute XDG_DATA_HOME", xdg, "xdg/HideAndHunt/hidehunt"},
      {"unset XDG_DATA_HOME", std::nullopt, "home/.local/share/HideAndHunt/hidehunt"},
      {"empty XDG_DATA_HOME", std::string(""), "home/.local/share/HideAndHunt/hidehunt"},
      {"relative XDG_DATA_HOME is ignored", std::string("relative/share"), "home/.local/share/HideAndHunt/hidehunt"},
  };
  for (const LocationCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew in each round, so every case starts from the environment as it was before the
    // test.
    EnvironmentGuard env;
    env.Set("HOME", home);
    env.Set("XDG_DATA_HOME", c.xdgDataHome);
    const fs::path expected = scratch / c.expectedUnderScratch;
    EXPECT_EQ(DataDir::DefaultLocation(), expected);
    std::string error;
    // No override is given, so Resolve must arrive at the default, and also create the folder and
    // set Path().
    EXPECT_EQ(DataDir::Resolve(std::nullopt, error), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_EQ(DataDir::Path(), expected);
  }
}

TEST(DataDir, NewFoldersArePrivateToTheUser) {
  ScratchDir scratch;
  EnvironmentGuard env;
  env.Set("XDG_DATA_HOME", (scratch / "xdg").string());
  std::string error;
  const fs::path dir = DataDir::Resolve(std::nullopt, error).value();
  // The scratch folder starts without xdg, so Resolve has to make all three levels, and each must
  // be private, not just the last.
  for (const fs::path& p : {scratch / "xdg", scratch / "xdg" / "HideAndHunt", dir}) {
    struct stat info {};
    ASSERT_EQ(stat(p.c_str(), &info), 0) << p;
    // The mask keeps only the nine permission bits; 0700 means that the owner has full access and
    // nobody else has any.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << p;
  }
}

TEST(DataDir, OverrideWinsAndIsCreatedWithItsParents) {
  ScratchDir scratch;
  EnvironmentGuard env;
  env.Set("XDG_DATA_HOME", (scratch / "xdg").string());
  const fs::path wanted = scratch / "runs" / "seed-7";
  std::string error;
  EXPECT_EQ(DataDir::Resolve(wanted, error), wanted);
  EXPECT_TRUE(fs::is_directory(wanted));
  // With an override the default place must not even be created.
  EXPECT_FALSE(fs::exists(scratch / "xdg"));
  EXPECT_EQ(DataDir::File("prefs.db"), wanted / "prefs.db");
}

TEST(DataDir, RelativeOverrideIsMadeAbsoluteAgainstTheWorkingFolder) {
  ScratchDir scratch;
  const fs::path previous = fs::current_path();
  // The working folder is shared by the process, so it is changed only around the call and put
  // back before anything is checked.
  fs::current_path(scratch.path());
  std::string error;
  const std::optional<fs::path> resolved = DataDir::Resolve(fs::path("data/./here"), error);
  fs::current_path(previous);
  // The ./ is gone, and the path still holds after the working folder has changed back, so it was
  // made absolute inside Resolve.
  EXPECT_EQ(resolved, scratch / "data" / "here");
  EXPECT_TRUE(fs::is_directory(scratch / "data" / "here"));
}

TEST(DataDir, AnUncreatableDefaultFallsBackToTheTempDirWithAProblemLine) {
  ScratchDir scratch;
  EnvironmentGuard env;
  // Steers the fallback into the scratch folder, so that the test leaves nothing in the real
  // temporary folder.
  env.Set("TMPDIR", (scratch / "tmp").string());
  fs::create_directories(scratch / "tmp");
  // A plain file where a folder is needed makes creation fail for every user, which removed
  // permissions would not do for root.
  scratch.Write("occupied", "a file where the data dir should be");
  env.Set("XDG_DATA_HOME", (scratch / "occupied").string());
  engine::LogCapture log;
  std::string error;
  const fs::path resolved = DataDir::Resolve(std::nullopt, error).value();
  // Only the parent is compared, so the fallback folder may have any name of its own.
  EXPECT_EQ(resolved.parent_path(), scratch / "tmp");
  EXPECT_TRUE(fs::is_directory(resolved));
  EXPECT_TRUE(log.Contains("occupied"));
  EXPECT_TRUE(log.Contains(resolved.string()));
}

TEST(DataDir, AFolderThePlayerNamedMustBeUsableOrItIsAnError) {
  ScratchDir scratch;
  scratch.Write("occupied", "a file where the data dir should be");
  struct Case {
    fs::path dir;
    const char* reason;
  };
  // Three ways to be unusable: the path is a file, the path runs through a file, and the path is
  // empty. None may fall back quietly, since the player would then look for the data in the wrong
  // place.
  for (const Case& c : {Case{scratch / "occupied", "exists and is not a folder"},
                        Case{scratch / "occupied" / "data", "Not a directory"}, Case{fs::path(), "not a usable folder name"}}) {
    std::string error;
    EXPECT_FALSE(DataDir::Resolve(c.dir, error).has_value()) << c.dir;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(DataDir, CrashReportGoesToTheDataDir) {
  ScratchDir scratch;
  const fs::path previous = engine::Log::CrashReportFile();
  std::string error;
  // Resolve has to come first, because RouteCrashReport places the file in the folder it settled
  // on.
  DataDir::Resolve(scratch.path(), error);
  DataDir::RouteCrashReport();
  engine::Log::CrashReport("level 3 failed to load");
  // Put back at once, so that later reports from this process do not go into the scratch folder.
  engine::Log::SetCrashReportFile(previous);
  EXPECT_NE(ReadFile(scratch / "crash_report.log").find("level 3 failed to load"), std::string::npos);
}

}  // namespace
