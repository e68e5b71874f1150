#pragma once
// The key-value preference store: everything the player owns lives here. One SQLite file in the
// data dir, in WAL mode, one table of typed values. Every Set is written at once (one
// autocommit statement), so a crash or a killed process loses nothing already set; Save()
// additionally checkpoints the log into the main file.
//
// The file stays locked while the store is open, so a second copy of the game on the same data
// dir gets an in-memory store (and a log line) rather than a share of the same save.
//
// Several writes that must stand or fall together (gold taken and an item owned) go inside one
// PrefsTransaction.
//
// Values keep their type: a key written with SetFloat reads as the default through GetInt or
// GetString. A damaged file never stops the game: it is kept aside under a timestamped name,
// the log says so, and a fresh store starts. Main thread only.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
 public:
  // Opens (or creates) the store file. Sets WAL, synchronous=NORMAL and a busy timeout on the
  // connection, then runs PRAGMA quick_check. A file SQLite cannot read as a database or that
  // fails the check is moved aside (with its -wal and -shm files), the log says so, and a fresh
  // store starts. Returns false only when no store can be kept in that file (a fresh one cannot
  // be created, or the file is locked by another running game); then an in-memory store serves.
  static bool Open(const std::filesystem::path& file);
  static void OpenInMemory();  // tests
  static void Close();         // flushes
  static bool IsOpen();
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();  // flush (WAL checkpoint)
};

// Writes that reach the file together or not at all. Between construction and Commit() every
// write is held in one SQLite transaction; a transaction left without Commit() (an exception,
// an early return) rolls its writes back, and a process killed before the commit leaves the file
// as it was. Reads inside see the writes made so far.
//
// Transactions nest (a purchase inside a larger reward): an inner one is a savepoint, and only
// the outermost commit writes the file. A write that fails inside dooms every transaction that
// is open around it: their Commit() rolls back and returns false, so a half-done purchase is
// never kept. Close them in the reverse order of their making; the store must stay open meanwhile
// (one that is closed or reopened under a transaction is left alone, with a log line).
class PrefsTransaction {
 public:
  PrefsTransaction();
  ~PrefsTransaction();
  PrefsTransaction(const PrefsTransaction&) = delete;
  PrefsTransaction& operator=(const PrefsTransaction&) = delete;

  // True when every write since the start stands (for an inner transaction: stands as far as
  // the outer ones let it). Calling it again does nothing and returns the first answer.
  bool Commit();

 private:
  void Finish(bool keep);

  int depth_ = 0;            // 1 for the outermost; 0 when the store was not open
  uint64_t generation_ = 0;
  bool finished_ = false;
  bool committed_ = false;
};

}  // namespace engine
