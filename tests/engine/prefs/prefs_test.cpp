/*
 * Checks a typed key-value store kept in an SQLite file: what survives a restart, what the getters
 * return on a mismatch, and what happens when the file cannot be used. Prefs is one static store,
 * so the usual path is Open, set, Close, open again and read back, and the fixture closes it after
 * each test. Trouble with the file takes two routes. Unreadable or foreign content is moved aside
 * and a fresh store takes its place, with Open returning true; a locked or unreachable location is
 * left untouched, Open returns false and a store in memory serves instead.
 */
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "platform/scratch_dir.h"

using engine::LogCapture;
using engine::Prefs;
using testing_support::ReadFile;
using testing_support::ScratchDir;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so the store has let go of its files before
  // the scratch directory goes.
  void TearDown() override { Prefs::Close(); }

  fs::path StoreFile() const { return dir / "prefs.db"; }

  // The files a damaged store was moved to (main file first, then its side files).
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      if (entry.path().filename().string().starts_with("prefs.db.damaged-")) found.push_back(entry.path());
    }
    // Directory order is unspecified. Sorting puts the main file first because its name is a
    // prefix of its side files' names, and -shm comes before -wal.
    std::sort(found.begin(), found.end());
    return found;
  }

  // GoogleTest builds a new fixture for each test, so every test starts with its own directory.
  ScratchDir dir;
};

TEST_F(PrefsTest, ValuesKeepTheirTypeAndSurviveClosingAndReopening) {
  ASSERT_TRUE(Prefs::Open(StoreFile()));
  Prefs::SetInt("gold", 1250);
  Prefs::SetInt("min", INT_MIN);
  Prefs::SetInt("max", INT_MAX);
  Prefs::SetFloat("volume", 0.35f);
  Prefs::SetFloat("whole", 2.0f);  // a whole float must not come back as an int
  Prefs::SetFloat("tiny", -1.0e-30f);
  Prefs::SetString("DataLevel", R"({"level":7,"displayLevel":12})");
  Prefs::SetString("empty", "");
  Prefs::SetString("utf8", "Spieler \xC3\xA9\xE2\x9C\x93");
  // The length is given explicitly; built from the literal alone, the string would end at the zero
  // byte.
  Prefs::SetString("nul", std::string("a\0b", 3));
  Prefs::SetInt("gold", 1300);  // overwrite
  Prefs::Close();
  EXPECT_FALSE(fs::exists(dir / "prefs.db-wal"));  // closing folds the log into the main file

  ASSERT_TRUE(Prefs::Open(StoreFile()));
  EXPECT_EQ(Prefs::GetInt("gold"), 1300);
  EXPECT_EQ(Prefs::GetInt("min"), INT_MIN);
  EXPECT_EQ(Prefs::GetInt("max"), INT_MAX);
  // The comparison is exact, so a store that rounded floats on the way, for instance through short
  // decimal text, would fail.
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.35f);
  EXPECT_EQ(Prefs::GetFloat("whole", -1), 2.0f);
  // The whole float kept its type: reading it as an int gives the default, not 2.
  EXPECT_EQ(Prefs::GetInt("whole", -1), -1);
  EXPECT_EQ(Prefs::GetFloat("tiny"), -1.0e-30f);
  EXPECT_EQ(Prefs::GetString("DataLevel"), R"({"level":7,"displayLevel":12})");
  EXPECT_EQ(Prefs::GetString("empty", "default"), "");
  EXPECT_TRUE(Prefs::HasKey("empty"));
  EXPECT_EQ(Prefs::GetString("utf8"), "Spieler \xC3\xA9\xE2\x9C\x93");
  EXPECT_EQ(Prefs::GetString("nul"), std::string("a\0b", 3));
  EXPECT_EQ(Prefs::GetInt("never-set", 42), 42);
  EXPECT_FALSE(Prefs::HasKey("never-set"));
}

TEST_F(PrefsTest, ValuesSetByAProcessThatExitsWithoutClosingAreThereAfterARestart) {
  // An SQLite connection must not be carried across a fork, so none may be open here.
  Prefs::Close();
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The child plays, writes, and dies without closing or saving: _exit skips every
    // destructor, as a killed game would.
    const bool opened = Prefs::Open(StoreFile());
    Prefs::SetInt("gold", 777);
    Prefs::SetFloat("sensitivity", 1.5f);
    Prefs::SetString("DataLevel", "{\"level\":3}");
    // The child reports through its exit code, since a failed expectation in it would not reach
    // the parent's test results.
    _exit(opened ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit code below has a meaning only if the child ended by exiting and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  // Neither Save nor Close ran in the child, so each setter must have written its value durably
  // enough to outlive the process by itself.
  ASSERT_TRUE(Prefs::Open(StoreFile()));
  EXPECT_EQ(Prefs::GetInt("gold"), 777);
  EXPECT_EQ(Prefs::GetFloat("sensitivity"), 1.5f);
  EXPECT_EQ(Prefs::GetString("DataLevel"), "{\"level\":3}");
}

TEST_F(PrefsTest, GetterOfAnotherTypeReturnsTheDefault) {
  Prefs::OpenInMemory();
  // All three values read as five, so a getter that converted between types would return it in
  // place of the default.
  Prefs::SetInt("i", 5);
  Prefs::SetFloat("f", 5.0f);
  Prefs::SetString("s", "5");
  EXPECT_EQ(Prefs::GetFloat("i", -1), -1);
  EXPECT_EQ(Prefs::GetString("i", "d"), "d");
  EXPECT_EQ(Prefs::GetInt("f", -1), -1);
  EXPECT_EQ(Prefs::GetString("f", "d"), "d");
  EXPECT_EQ(Prefs::GetInt("s", -1), -1);
  EXPECT_EQ(Prefs::GetFloat("s", -1), -1);
  // Writing another type replaces the value and its type.
  Prefs::SetString("i", "now text");
  EXPECT_EQ(Prefs::GetInt("i", -1), -1);
  EXPECT_EQ(Prefs::GetString("i"), "now text");
}

TEST_F(PrefsTest, KeysAndValuesWithQuotesAndSqlTextAreStoredVerbatim) {
  Prefs::OpenInMemory();
  const std::vector<std::string> keys = {
      "plain",  "it's",    "say \"hi\"", "'; DROP TABLE prefs; --", "x' OR '1'='1", "%",
      "_",      "a%",      "?1",         "key with spaces",         "",             "VantorPromoVersion_com.x.y",
  };
  // Each value names its own key, so a key mangled or confused with another shows up as the wrong
  // value.
  for (size_t i = 0; i < keys.size(); ++i) Prefs::SetString(keys[i], "value of " + keys[i]);
  Prefs::SetString("payload", "'); DELETE FROM prefs; --");

  for (const std::string& key : keys) EXPECT_EQ(Prefs::GetString(key), "value of " + key) << key;
  EXPECT_EQ(Prefs::GetString("payload"), "'); DELETE FROM prefs; --");
  EXPECT_FALSE(Prefs::HasKey("a"));   // no pattern matching on keys
  EXPECT_FALSE(Prefs::HasKey("it"));
  // Taken as a pattern, this key would match every row; the checks below show that other keys
  // survive.
  Prefs::DeleteKey("%");
  EXPECT_FALSE(Prefs::HasKey("%"));
  EXPECT_TRUE(Prefs::HasKey("a%"));
  EXPECT_TRUE(Prefs::HasKey("plain"));
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllForgetValues) {
  Prefs::OpenInMemory();
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::DeleteKey("a");
  // Deleting a key that was never set is allowed and leaves the rest alone.
  Prefs::DeleteKey("not-there");
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(Prefs::GetInt("a", -1), -1);
  EXPECT_EQ(Prefs::GetInt("b"), 2);
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("b"));
  Prefs::SetInt("b", 3);  // the store still works after being emptied
  EXPECT_EQ(Prefs::GetInt("b"), 3);
}

TEST_F(PrefsTest, ClosedStoreServesDefaultsAndLogsTheFirstIgnoredCallOnly) {
  // Closing a store that is not open is harmless, and the test makes sure it starts from that
  // state.
  Prefs::Close();
  LogCapture log;
  EXPECT_FALSE(Prefs::IsOpen());
  Prefs::SetInt("gold", 10);
  Prefs::SetString("name", "x");
  Prefs::Save();
  EXPECT_EQ(Prefs::GetInt("gold", 3), 3);
  EXPECT_EQ(Prefs::GetString("name", "d"), "d");
  EXPECT_FALSE(Prefs::HasKey("gold"));
  // Six calls were ignored, three that write or save and three that read, and only one line was
  // logged.
  EXPECT_EQ(log.Count("not open"), 1);
}

TEST_F(PrefsTest, SaveCopiesTheLogIntoTheMainFile) {
  ASSERT_TRUE(Prefs::Open(StoreFile()));
  Prefs::SetInt("before-save", 1);
  // The main file alone (as a backup tool copying just it would see) has no value yet...
  fs::copy_file(StoreFile(), dir / "unsaved.db");
  Prefs::Save();
  fs::copy_file(StoreFile(), dir / "saved.db");
  Prefs::Close();

  // Only the main file was copied, so no log with a matching name lies beside this copy and the
  // value is missing from it.
  ASSERT_TRUE(Prefs::Open(dir / "unsaved.db"));
  EXPECT_FALSE(Prefs::HasKey("before-save"));
  // Opening a file while another store is open switches to the new one; no Close is needed in
  // between.
  ASSERT_TRUE(Prefs::Open(dir / "saved.db"));
  EXPECT_EQ(Prefs::GetInt("before-save"), 1);
}

// Writes a healthy store holding enough rows to span many pages.
void WriteLargeStore(const fs::path& file) {
  // The values alone take 2000 * 200 = 400,000 bytes, so a cut file loses real pages. Close folds
  // the log into the main file, which puts that data where the cut will fall.
  ASSERT_TRUE(Prefs::Open(file));
  for (int i = 0; i < 2000; ++i) Prefs::SetString("key" + std::to_string(i), std::string(200, 'v'));
  Prefs::Close();
}

// A xorshift generator with a fixed seed: the same count gives the same bytes on every call, so a
// test can call it again to get the expected content.
std::string PseudoRandomBytes(size_t count) {
  std::string bytes(count, '\0');
  // The seed must not be zero, because shifts and xors would then keep the state at zero.
  uint32_t x = 0x12345678u;
  for (char& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<char>(x & 0xff);
  }
  return bytes;
}

void WriteForeignDatabase(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  // A sound SQLite file whose table has the expected name but other columns, so checking the
  // table's name alone would not tell it from a real store.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, score INTEGER); INSERT INTO prefs VALUES ('a', 1);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// One way of spoiling a store: make leaves the bad file at the given path, and name labels the
// case in failure messages.
struct DamagedCase {
  const char* name;
  std::function<void(const fs::path&)> make;
};

TEST_F(PrefsTest, DamagedFileIsMovedAsideWithALogLineAndAFreshStoreWorks) {
  const std::vector<DamagedCase> cases = {
      {"random bytes", [](const fs::path& f) { ScratchDir::WriteTo(f, PseudoRandomBytes(8192)); }},
      {"text file", [](const fs::path& f) { ScratchDir::WriteTo(f, "gold=100\nkeys=3\n"); }},
      {"truncated database",
       [](const fs::path& f) {
         WriteLargeStore(f);
         // The header and first pages remain, but the pages they refer to in the last two thirds
         // are gone.
         fs::resize_file(f, fs::file_size(f) / 3);
       }},
      {"header only",
       [](const fs::path& f) {
         WriteLargeStore(f);
         // An SQLite header is 100 bytes long, so the file still identifies itself as a database
         // but holds nothing after that.
         fs::resize_file(f, 100);
       }},
      {"another program's database", [](const fs::path& f) { WriteForeignDatabase(f); }},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir caseDir;
    const fs::path file = caseDir / "prefs.db";
    c.make(file);
    // Read before Open, which moves the file away.
    const std::string damagedBytes = ReadFile(file);

    // Starts after the bad file was made, so the lines it holds come from Open and not from
    // building the case.
    LogCapture log;
    EXPECT_TRUE(Prefs::Open(file));
    EXPECT_TRUE(log.Contains("damaged")) << (log.lines().empty() ? "" : log.lines().front());

    std::vector<fs::path> aside;  // the main file; a WAL-mode file also leaves its side files
    for (const auto& entry : fs::directory_iterator(caseDir.path())) {
      const std::string name = entry.path().filename().string();
      // Side files are skipped because only some of the cases leave them, while exactly one main
      // file is expected in each.
      if (name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
        aside.push_back(entry.path());
      }
    }
    ASSERT_EQ(aside.size(), 1u);
    // Compared inside EXPECT_TRUE, so a mismatch does not print kilobytes of binary.
    EXPECT_TRUE(ReadFile(aside[0]) == damagedBytes);  // kept, byte for byte
    EXPECT_TRUE(log.Contains(aside[0].string()));

    Prefs::SetInt("gold", 5);
    Prefs::Close();
    // Reopening shows that the replacement is a real file on disk and not the memory fallback,
    // which would also have taken the value.
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::GetInt("gold"), 5);
    // This key was written by WriteLargeStore; nothing is salvaged from the damaged file into the
    // new one.
    EXPECT_FALSE(Prefs::HasKey("key1"));
    // The case's directory goes at the end of each pass, so the store must be closed first.
    Prefs::Close();
  }
}

TEST_F(PrefsTest, SideFilesOfADamagedStoreMoveAsideWithIt) {
  dir.Write("prefs.db", PseudoRandomBytes(4096));
  dir.Write("prefs.db-wal", "old log");
  dir.Write("prefs.db-shm", "old shared memory");

  LogCapture log;
  ASSERT_TRUE(Prefs::Open(StoreFile()));
  const std::vector<fs::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 3u);
  EXPECT_TRUE(ReadFile(aside[0]) == PseudoRandomBytes(4096));
  EXPECT_EQ(aside[1].string(), aside[0].string() + "-shm");  // rebuilt by SQLite on every open
  EXPECT_EQ(aside[2].string(), aside[0].string() + "-wal");
  EXPECT_EQ(ReadFile(aside[2]), "old log");

  Prefs::SetInt("fresh", 1);
  EXPECT_EQ(Prefs::GetInt("fresh"), 1);
}

TEST_F(PrefsTest, SecondDamageOnTheSameDayKeepsBothDamagedFiles) {
  LogCapture log;
  dir.Write("prefs.db", "first garbage");
  ASSERT_TRUE(Prefs::Open(StoreFile()));
  Prefs::Close();
  // Overwrites the fresh store that the first Open left behind, so the second Open finds damage
  // again under the same name.
  dir.Write("prefs.db", "second garbage");
  ASSERT_TRUE(Prefs::Open(StoreFile()));
  const std::vector<fs::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents = {ReadFile(aside[0]), ReadFile(aside[1])};
  // Sorted by content, so the test does not depend on which of the two names sorts first.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST_F(PrefsTest, UnusableLocationFallsBackToAMemoryStoreAndLeavesFilesAlone) {
  dir.Write("not-a-dir", "a plain file where a folder should be");
  LogCapture log;
  // The parent of the path is a plain file, so no database can be created there. False means the
  // values will not be kept on disk, not that the store is unusable: IsOpen is true below.
  EXPECT_FALSE(Prefs::Open(dir / "not-a-dir" / "prefs.db"));
  EXPECT_TRUE(log.Contains("in memory"));
  EXPECT_TRUE(Prefs::IsOpen());
  Prefs::SetInt("gold", 9);
  EXPECT_EQ(Prefs::GetInt("gold"), 9);
  EXPECT_EQ(ReadFile(dir / "not-a-dir"), "a plain file where a folder should be");
  EXPECT_TRUE(AsideFiles().empty());
}

// SQLite's busy wait counts the sleeps it asked for, not the clock. While a guard of this
// lives, the default file system is one that sleeps not at all and adds up what was asked, so
// a test sees a store wait out its whole busy time-out at once, on any machine. The file system
// itself is never unregistered: connections opened through it may outlive the guard.
class InstantSleep {
 public:
  InstantSleep() : real_(sqlite3_vfs_find(nullptr)) {
    // SQLite keeps the pointer it is given, so the shim is static and outlives every guard. It is
    // built once, from the default found by the first guard.
    static sqlite3_vfs shim = MakeShim(*real_);
    slept_ = 0;
    // The second argument makes the shim the default for connections opened from now on; those
    // already open keep the one they were opened with.
    sqlite3_vfs_register(&shim, 1);
  }
  // Registering the real one again only makes it the default once more.
  ~InstantSleep() { sqlite3_vfs_register(real_, 1); }
  InstantSleep(const InstantSleep&) = delete;
  InstantSleep& operator=(const InstantSleep&) = delete;

  static int64_t SleptMicroseconds() { return slept_; }

 private:
  static sqlite3_vfs MakeShim(const sqlite3_vfs& real) {
    // The copy keeps the real file functions, so files are opened, locked and written as usual;
    // only sleeping changes.
    sqlite3_vfs shim = real;
    shim.zName = "instant-sleep";
    // SQLite links registered file systems through this field, and the copied value belongs to the
    // real one's place in that list.
    shim.pNext = nullptr;
    // A lambda without captures converts to the plain function pointer SQLite wants, which is why
    // the total is a static member. Returning the requested time tells SQLite the whole sleep took
    // place.
    shim.xSleep = [](sqlite3_vfs*, int microseconds) {
      slept_ += microseconds;
      return microseconds;
    };
    return shim;
  }

  static inline int64_t slept_ = 0;
  sqlite3_vfs* real_;
};

TEST_F(PrefsTest, StoreLockedByAnotherProgramIsLeftAloneAndMemoryServes) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(StoreFile().string().c_str(), &other), SQLITE_OK);
  // The row is committed before BEGIN EXCLUSIVE, so 50 is already in the file; the open
  // transaction then holds the lock until the COMMIT below.
  ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, "
                                "WITHOUT ROWID; INSERT INTO prefs VALUES ('gold', 50); BEGIN EXCLUSIVE;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const std::string before = ReadFile(StoreFile());
  LogCapture log;
  {
    // Must be in place before Open, because a connection takes the default file system at the
    // moment it is opened.
    InstantSleep instantSleep;
    EXPECT_FALSE(Prefs::Open(StoreFile()));
    // It gave the other program a fair while to let go before giving up.
    EXPECT_GE(InstantSleep::SleptMicroseconds(), 1'000'000);
  }
  EXPECT_TRUE(log.Contains("in memory"));
  // A locked file must not be mistaken for a damaged one, or another program's good data would be
  // moved away.
  EXPECT_FALSE(log.Contains("damaged"));
  EXPECT_TRUE(AsideFiles().empty());
  EXPECT_TRUE(ReadFile(StoreFile()) == before);
  Prefs::SetInt("gold", 1);  // the run goes on in memory
  EXPECT_EQ(Prefs::GetInt("gold"), 1);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  ASSERT_TRUE(Prefs::Open(StoreFile()));
  // The file still holds 50: the 1 set while memory served was neither written to it nor carried
  // over.
  EXPECT_EQ(Prefs::GetInt("gold"), 50);
}

TEST_F(PrefsTest, OpenStoreKeepsOtherConnectionsOut) {
  ASSERT_TRUE(Prefs::Open(StoreFile()));
  Prefs::SetInt("gold", 5);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(StoreFile().string().c_str(), &other), SQLITE_OK);
  // sqlite3_open succeeds because it does not lock the file yet; the first statement meets the
  // lock. This connection has no busy time-out, so the refusal comes at once, even for a read.
  EXPECT_EQ(sqlite3_exec(other, "SELECT * FROM prefs", nullptr, nullptr, nullptr), SQLITE_BUSY);
  sqlite3_close(other);
  Prefs::Close();  // the lock goes with the store
  ASSERT_EQ(sqlite3_open(StoreFile().string().c_str(), &other), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(other, "SELECT * FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
}

TEST_F(PrefsTest, EmptyFileIsAFreshStoreNotDamage) {
  dir.Write("prefs.db", "");
  LogCapture log;
  ASSERT_TRUE(Prefs::Open(StoreFile()));
  EXPECT_FALSE(log.Contains("damaged"));
  // Nothing may be set aside here: the store has to start in the file it was given.
  EXPECT_TRUE(AsideFiles().empty());
  Prefs::SetInt("gold", 1);
  EXPECT_EQ(Prefs::GetInt("gold"), 1);
}

}  // namespace
