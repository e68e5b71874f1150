#include "engine/prefs/prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <memory>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Waits this long for another connection's lock (a second copy of the game on the same data
// dir) before a statement gives up.
constexpr int BUSY_TIMEOUT_MS = 2000;

// STRICT with an ANY column keeps every value exactly as bound: an integer stays an integer and
// a float stays a real, even when it is whole. That is what lets a getter tell the types apart
// without a separate type column.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) "
    "STRICT, WITHOUT ROWID";

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// One open database and the statements every call reuses.
struct Connection {
  sqlite3* db = nullptr;
  Statement select, upsert, exists, remove, removeAll;

  ~Connection() {
    select.reset();
    upsert.reset();
    exists.reset();
    remove.reset();
    removeAll.reset();
    sqlite3_close(db);  // the last connection checkpoints the log and removes it
  }
};

struct State {
  std::unique_ptr<Connection> connection;
  bool warnedClosed = false;
  bool failing = false;  // a statement failed; report again only after one has succeeded
  uint64_t generation = 0;  // counts connections, so a transaction knows the one it began on
  int transactionDepth = 0;
  bool transactionDoomed = false;  // a write failed inside the open transactions
};

State& state() {
  static State s;
  return s;
}

enum class OpenOutcome { Opened, Damaged, Unavailable };

struct OpenAttempt {
  OpenOutcome outcome = OpenOutcome::Unavailable;
  std::string reason;
};

// Codes that say the bytes of the file are not a healthy database. Anything else (locked, no
// permission, disk full) says nothing about the file, which must then be left alone.
bool MeansDamaged(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

OpenAttempt Failed(sqlite3* db, int code, std::string_view step) {
  OpenAttempt attempt;
  attempt.outcome = MeansDamaged(code) ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
  attempt.reason = std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(code)) + ", code " + std::to_string(code) +
                   ", at " + std::string(step);
  return attempt;
}

// Runs a pragma and hands back its first result column (empty when it returns no row).
int RunPragma(sqlite3* db, const char* sql, std::string& firstValue) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(raw);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(raw, 0);
    firstValue = text ? reinterpret_cast<const char*>(text) : "";
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Prepare(sqlite3* db, const char* sql, Statement& out) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  out.reset(raw);
  return rc;
}

int PrepareStatements(Connection& c) {
  const struct {
    Statement* slot;
    const char* sql;
  } statements[] = {
      {&c.select, "SELECT value FROM prefs WHERE key = ?1"},
      {&c.upsert, "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                  "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {&c.exists, "SELECT 1 FROM prefs WHERE key = ?1"},
      {&c.remove, "DELETE FROM prefs WHERE key = ?1"},
      {&c.removeAll, "DELETE FROM prefs"},
  };
  for (const auto& s : statements) {
    if (const int rc = Prepare(c.db, s.sql, *s.slot); rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

// Opens `target` and proves it usable: an integrity check, the table and the statements, then
// the journal settings. sqlite3_open_v2 accepts any file; damage shows at the first statement.
// A file that fails a check has not been written to, so it goes aside exactly as it was found.
OpenAttempt TryOpen(const std::string& target, std::unique_ptr<Connection>& out) {
  auto c = std::make_unique<Connection>();
  int rc = sqlite3_open_v2(target.c_str(), &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Failed(c->db, rc, "open");
  // Until the file is proven healthy, closing must not delete its -wal file: that log may hold
  // the player's latest writes and goes aside with a damaged file.
  int persistWal = 1;
  sqlite3_file_control(c->db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
  sqlite3_busy_timeout(c->db, BUSY_TIMEOUT_MS);

  std::string value;
  // The game is the file's only user while it runs: holding the lock from the first read on
  // spares every statement the shared-memory locking (reads take a microsecond instead of six)
  // and makes a second copy of the game on the same data dir fall back to memory instead of
  // interleaving its writes with ours.
  rc = RunPragma(c->db, "PRAGMA locking_mode=EXCLUSIVE", value);
  if (rc != SQLITE_OK) return Failed(c->db, rc, "locking mode");
  if ((rc = RunPragma(c->db, "PRAGMA synchronous=NORMAL", value)) != SQLITE_OK) return Failed(c->db, rc, "synchronous");
  if ((rc = RunPragma(c->db, "PRAGMA quick_check", value)) != SQLITE_OK) return Failed(c->db, rc, "quick_check");
  if (value != "ok") return {OpenOutcome::Damaged, "quick_check: " + value};
  if ((rc = sqlite3_exec(c->db, SCHEMA, nullptr, nullptr, nullptr)) != SQLITE_OK) return Failed(c->db, rc, "schema");
  // A "prefs" table of some other shape is not our store.
  if ((rc = PrepareStatements(*c)) != SQLITE_OK) {
    OpenAttempt attempt = Failed(c->db, rc, "statements");
    if ((rc & 0xff) == SQLITE_ERROR) attempt.outcome = OpenOutcome::Damaged;
    return attempt;
  }

  if ((rc = RunPragma(c->db, "PRAGMA journal_mode=WAL", value)) != SQLITE_OK) return Failed(c->db, rc, "journal mode");
  if (value != "wal" && target != ":memory:") {
    Log::Warning("Prefs: " + target + " cannot use a write-ahead log (journal mode " + value + ")");
  }
  persistWal = 0;
  sqlite3_file_control(c->db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
  out = std::move(c);
  return {OpenOutcome::Opened, {}};
}

std::string TimeStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return stamp;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

// Keeps a damaged store for a later look: the main file and its -wal and -shm files move
// together, so the fresh store cannot pick up the old log. Nothing is deleted.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& error) {
  const std::string base = ".damaged-" + TimeStamp();
  aside = WithSuffix(file, base);
  for (int n = 2; fs::exists(aside) || fs::exists(WithSuffix(aside, "-wal")); ++n) {
    aside = WithSuffix(file, base + "-" + std::to_string(n));
  }
  std::error_code ec;
  if (fs::exists(file, ec)) {
    fs::rename(file, aside, ec);
    if (ec) {
      error = ec.message();
      return false;
    }
  }
  for (const char* side : {"-wal", "-shm"}) {
    const fs::path from = WithSuffix(file, side);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, WithSuffix(aside, side), ec);
    if (ec) {
      error = from.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

void ServeFromMemory() {
  std::unique_ptr<Connection> memory;
  const OpenAttempt attempt = TryOpen(":memory:", memory);
  if (attempt.outcome != OpenOutcome::Opened) Log::Problem("Prefs: even an in-memory store failed: " + attempt.reason);
  state().connection = std::move(memory);
}

Connection* Active(std::string_view operation, std::string_view key) {
  State& s = state();
  if (s.connection) return s.connection.get();
  if (!s.warnedClosed) {
    s.warnedClosed = true;
    Log::Error("Prefs: the store is not open; " + std::string(operation) + "(\"" + std::string(key) +
               "\") and later calls are ignored until it is");
  }
  return nullptr;
}

// Statement outcome bookkeeping: the first failure of a run of failures is a problem the
// player should see (a write may be lost); repeats are not logged again.
bool Checked(sqlite3* db, int rc, std::string_view operation, std::string_view key) {
  State& s = state();
  if (rc == SQLITE_DONE || rc == SQLITE_ROW || rc == SQLITE_OK) {
    s.failing = false;
    return true;
  }
  if (s.failing) return false;
  s.failing = true;
  Log::Problem("Prefs: " + std::string(operation) + "(\"" + std::string(key) + "\") failed: " + sqlite3_errmsg(db));
  return false;
}

// A write that did not happen must not be committed beside the ones that did.
void NoteWrite(bool ok) {
  State& s = state();
  if (!ok && s.transactionDepth > 0) s.transactionDoomed = true;
}

void BindKey(sqlite3_stmt* statement, std::string_view key) {
  // An empty view may carry a null pointer, which SQLite would bind as NULL rather than "".
  sqlite3_bind_text(statement, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Runs `statement` once with `bind` applied after the key; `read` sees the row, if any.
template <class Bind, class Read>
bool Run(Connection& c, sqlite3_stmt* statement, std::string_view operation, std::string_view key, Bind bind,
         Read read) {
  BindKey(statement, key);
  bind(statement);
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) read(statement);
  const bool ok = Checked(c.db, rc, operation, key);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return ok;
}

void NoBind(sqlite3_stmt*) {}
void NoRead(sqlite3_stmt*) {}

template <class Read>
void Lookup(std::string_view operation, std::string_view key, Read read) {
  if (Connection* c = Active(operation, key)) Run(*c, c->select.get(), operation, key, NoBind, read);
}

template <class Bind>
void Store(std::string_view operation, std::string_view key, Bind bind) {
  if (Connection* c = Active(operation, key)) NoteWrite(Run(*c, c->upsert.get(), operation, key, bind, NoRead));
}

// One savepoint name serves every level: RELEASE and ROLLBACK TO act on the innermost.
constexpr const char* SAVEPOINT = "SAVEPOINT hh_transaction";
constexpr const char* RELEASE = "RELEASE hh_transaction";
constexpr const char* ROLLBACK_INNER = "ROLLBACK TO hh_transaction; RELEASE hh_transaction";
constexpr const char* ROLLBACK_ALL = "ROLLBACK";

bool Exec(Connection& c, const char* sql, std::string_view operation) {
  return Checked(c.db, sqlite3_exec(c.db, sql, nullptr, nullptr, nullptr), operation, "");
}

}  // namespace

bool Prefs::Open(const fs::path& file) {
  Close();
  state().warnedClosed = false;
  state().failing = false;
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

  std::unique_ptr<Connection> connection;
  OpenAttempt attempt = TryOpen(file.string(), connection);
  if (attempt.outcome == OpenOutcome::Damaged) {
    fs::path aside;
    std::string error;
    if (MoveAside(file, aside, error)) {
      // The player's progress is gone from the game's point of view: the crash report, which a
      // player sends us after a bad run, must say so too.
      const std::string notice = "Prefs: " + file.string() + " is damaged (" + attempt.reason + "); it is kept as " +
                                 aside.string() + " and a fresh store starts";
      Log::Problem(notice);
      Log::CrashReport(notice);
      attempt = TryOpen(file.string(), connection);
    } else {
      attempt.reason += "; moving it aside failed: " + error;
    }
  }
  if (attempt.outcome == OpenOutcome::Opened) {
    state().connection = std::move(connection);
    return true;
  }
  Log::Problem("Prefs: " + file.string() + " cannot be used (" + attempt.reason +
               "); settings and progress are kept in memory for this run only");
  ServeFromMemory();
  return false;
}

void Prefs::OpenInMemory() {
  Close();
  state().warnedClosed = false;
  state().failing = false;
  ServeFromMemory();
}

void Prefs::Close() {
  state().connection.reset();
  state().transactionDepth = 0;
  ++state().generation;
}

bool Prefs::IsOpen() { return state().connection != nullptr; }

int Prefs::GetInt(std::string_view key, int defaultValue) {
  int result = defaultValue;
  Lookup("GetInt", key, [&](sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_INTEGER) return;
    const sqlite3_int64 value = sqlite3_column_int64(row, 0);
    // Only SetInt writes integers, but the file is outside input: a wider value is not an int.
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
      result = static_cast<int>(value);
    }
  });
  return result;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  float result = defaultValue;
  Lookup("GetFloat", key, [&](sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) == SQLITE_FLOAT) result = static_cast<float>(sqlite3_column_double(row, 0));
  });
  return result;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  std::string result(defaultValue);
  Lookup("GetString", key, [&](sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    result.assign(text, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
  });
  return result;
}

void Prefs::SetInt(std::string_view key, int value) {
  Store("SetInt", key, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value); });
}

void Prefs::SetFloat(std::string_view key, float value) {
  if (value != value) {  // SQLite turns NaN into NULL; there is no way to keep it
    Log::Error("Prefs: SetFloat(\"" + std::string(key) + "\") with NaN is ignored");
    return;
  }
  Store("SetFloat", key, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, static_cast<double>(value)); });
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  Store("SetString", key, [value](sqlite3_stmt* s) {
    sqlite3_bind_text(s, 2, value.empty() ? "" : value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  });
}

bool Prefs::HasKey(std::string_view key) {
  bool found = false;
  if (Connection* c = Active("HasKey", key)) {
    Run(*c, c->exists.get(), "HasKey", key, NoBind, [&](sqlite3_stmt*) { found = true; });
  }
  return found;
}

void Prefs::DeleteKey(std::string_view key) {
  if (Connection* c = Active("DeleteKey", key)) NoteWrite(Run(*c, c->remove.get(), "DeleteKey", key, NoBind, NoRead));
}

void Prefs::DeleteAll() {
  Connection* c = Active("DeleteAll", "");
  if (!c) return;
  sqlite3_stmt* statement = c->removeAll.get();
  NoteWrite(Checked(c->db, sqlite3_step(statement), "DeleteAll", ""));
  sqlite3_reset(statement);
}

void Prefs::Save() {
  Connection* c = Active("Save", "");
  if (!c) return;
  // With synchronous=NORMAL a commit is safe from a crash of the game but not yet from a power
  // cut; the checkpoint syncs the log and copies it into the main file.
  Checked(c->db, sqlite3_wal_checkpoint_v2(c->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr), "Save", "");
}

PrefsTransaction::PrefsTransaction() {
  Connection* c = Active("PrefsTransaction", "");
  if (!c) return;
  State& s = state();
  if (s.transactionDepth == 0) s.transactionDoomed = false;
  if (!Exec(*c, SAVEPOINT, "PrefsTransaction")) {
    s.transactionDoomed = true;  // the writes would go out one by one: none may
  }
  depth_ = ++s.transactionDepth;
  generation_ = s.generation;
}

PrefsTransaction::~PrefsTransaction() { Finish(false); }

bool PrefsTransaction::Commit() {
  Finish(true);
  return committed_;
}

void PrefsTransaction::Finish(bool keep) {
  if (finished_ || depth_ == 0) return;
  finished_ = true;
  State& s = state();
  Connection* c = s.connection.get();
  if (!c || s.generation != generation_) {
    Log::Error("Prefs: the store was closed or reopened under an open transaction; its writes are left as they are");
    return;
  }
  if (depth_ != s.transactionDepth) {
    Log::Error("Prefs: transactions closed out of order (level " + std::to_string(depth_) + " of " +
               std::to_string(s.transactionDepth) + "); this one is left open");
    return;
  }
  --s.transactionDepth;
  const bool outermost = s.transactionDepth == 0;
  if (keep && !s.transactionDoomed && Exec(*c, RELEASE, "Commit")) {
    committed_ = true;
    return;
  }
  // A failed RELEASE of the outermost level leaves the transaction open: roll it all back.
  Exec(*c, outermost ? ROLLBACK_ALL : ROLLBACK_INNER, "Rollback");
}

}  // namespace engine
