// Writes that stand or fall together, and the crash report of a damaged store.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "platform/scratch_dir.h"

using engine::LogCapture;
using engine::Prefs;
using engine::PrefsTransaction;
using testing_support::ReadFile;
using testing_support::ScratchDir;
namespace fs = std::filesystem;

namespace {

class PrefsTransactionTest : public ::testing::Test {
 protected:
  void TearDown() override { Prefs::Close(); }

  fs::path StoreFile() const { return dir / "prefs.db"; }

  // Runs `play` in a child process on the store file; the child is killed (SIGKILL, as a player's
  // task manager would) wherever `play` raises it. Returns true when the child died of SIGKILL.
  bool RunKilledChild(const std::function<void()>& play) {
    Prefs::Close();
    const pid_t child = fork();
    if (child == 0) {
      Prefs::Open(StoreFile());
      play();
      _exit(0);  // reached only when play() did not kill the process
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  ScratchDir dir;
};

void Kill() { std::raise(SIGKILL); }

TEST_F(PrefsTransactionTest, CommittedWritesStandTogetherAndReadsInsideSeeThem) {
  Prefs::OpenInMemory();
  Prefs::SetInt("GOLD", 300);
  {
    PrefsTransaction purchase;
    Prefs::SetInt("GOLD", 100);
    Prefs::SetInt("DataTypeSkinHAT3", 1);
    EXPECT_EQ(Prefs::GetInt("GOLD"), 100);
    EXPECT_TRUE(purchase.Commit());
    EXPECT_TRUE(purchase.Commit());  // a second call changes nothing
  }
  EXPECT_EQ(Prefs::GetInt("GOLD"), 100);
  EXPECT_EQ(Prefs::GetInt("DataTypeSkinHAT3"), 1);
}

TEST_F(PrefsTransactionTest, AnExceptionBetweenTheTwoHalvesUndoesTheFirst) {
  Prefs::OpenInMemory();
  Prefs::SetInt("GOLD", 300);
  try {
    PrefsTransaction purchase;
    Prefs::SetInt("GOLD", 100);
    throw std::runtime_error("fault between gold and item");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Prefs::GetInt("GOLD"), 300);
  EXPECT_FALSE(Prefs::HasKey("DataTypeSkinHAT3"));
  Prefs::SetInt("GOLD", 250);  // the store works on afterwards, one write at a time
  EXPECT_EQ(Prefs::GetInt("GOLD"), 250);
}

TEST_F(PrefsTransactionTest, OnlyTheOutermostCommitKeepsTheWrites) {
  Prefs::OpenInMemory();
  {
    PrefsTransaction reward;
    Prefs::SetInt("KEY", 3);
    {
      PrefsTransaction purchase;
      Prefs::SetInt("GOLD", 50);
      EXPECT_TRUE(purchase.Commit());
    }
    {
      PrefsTransaction abandoned;  // left without a commit: only its own write goes
      Prefs::SetInt("NoAds", 1);
    }
    EXPECT_EQ(Prefs::GetInt("GOLD"), 50);
    EXPECT_FALSE(Prefs::HasKey("NoAds"));
  }  // the outer one is left without a commit: everything goes
  EXPECT_FALSE(Prefs::HasKey("KEY"));
  EXPECT_FALSE(Prefs::HasKey("GOLD"));
}

TEST_F(PrefsTransactionTest, ATransactionOnAClosedOrReopenedStoreCommitsNothing) {
  LogCapture log;
  {
    PrefsTransaction none;  // no store open: nothing to hold
    EXPECT_FALSE(none.Commit());
  }
  Prefs::OpenInMemory();
  {
    PrefsTransaction orphan;
    Prefs::SetInt("GOLD", 10);
    Prefs::OpenInMemory();  // a fresh store under the transaction
    Prefs::SetInt("GOLD", 20);
    EXPECT_FALSE(orphan.Commit());
  }
  EXPECT_TRUE(log.Contains("under an open transaction"));
  EXPECT_EQ(Prefs::GetInt("GOLD"), 20);  // the new store's write stands on its own
  PrefsTransaction next;                  // and transactions work on the new store
  Prefs::SetInt("GOLD", 30);
  EXPECT_TRUE(next.Commit());
  EXPECT_EQ(Prefs::GetInt("GOLD"), 30);
}

TEST_F(PrefsTransactionTest, AProcessKilledBetweenTheTwoHalvesLeavesNeither) {
  ASSERT_TRUE(Prefs::Open(StoreFile()));
  Prefs::SetInt("GOLD", 300);
  ASSERT_TRUE(RunKilledChild([] {
    PrefsTransaction purchase;
    Prefs::SetInt("GOLD", 100);
    Kill();
    Prefs::SetInt("DataTypeSkinHAT3", 1);
    purchase.Commit();
  }));
  ASSERT_TRUE(Prefs::Open(StoreFile()));
  EXPECT_EQ(Prefs::GetInt("GOLD"), 300);
  EXPECT_FALSE(Prefs::HasKey("DataTypeSkinHAT3"));
}

TEST_F(PrefsTransactionTest, AProcessKilledRightAfterTheCommitKeepsBoth) {
  ASSERT_TRUE(Prefs::Open(StoreFile()));
  Prefs::SetInt("GOLD", 300);
  ASSERT_TRUE(RunKilledChild([] {
    PrefsTransaction purchase;
    Prefs::SetInt("GOLD", 100);
    Prefs::SetInt("DataTypeSkinHAT3", 1);
    if (purchase.Commit()) Kill();
  }));
  ASSERT_TRUE(Prefs::Open(StoreFile()));
  EXPECT_EQ(Prefs::GetInt("GOLD"), 100);
  EXPECT_EQ(Prefs::GetInt("DataTypeSkinHAT3"), 1);
}

TEST_F(PrefsTransactionTest, MovingADamagedStoreAsideIsWrittenToTheCrashReport) {
  const fs::path report = dir / "crash_report.log";
  const fs::path previous = engine::Log::CrashReportFile();
  engine::Log::SetCrashReportFile(report);
  dir.Write("prefs.db", "gold=100\nkeys=3\n");
  LogCapture log;
  EXPECT_TRUE(Prefs::Open(StoreFile()));
  engine::Log::SetCrashReportFile(previous);

  const std::string written = ReadFile(report);
  EXPECT_NE(written.find(StoreFile().string() + " is damaged"), std::string::npos) << written;
  EXPECT_NE(written.find(".damaged-"), std::string::npos) << written;  // names where it went
}

}  // namespace
