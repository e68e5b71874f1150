/*
 * Plays numbered matches, either in this process or across forked workers, and replays a recorded
 * tape. With several jobs, WorkerPool writes a match number down one pipe, the worker plays the
 * plan built for it, and the encoded outcome comes back on a second pipe. InOrder holds outcomes
 * that arrive early, prints transcripts in match order and collects records for the summary and
 * stats. A match with a non-zero status, or a worker's death, ends the batch before the summary.
 */
#include "app/batch.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "autopilot/match_runner.h"

namespace app {

namespace {

// PlanFor puts the tape under this name and ReportDeath prints its path, so both must choose
// between it and options.record by the same rule.
constexpr const char* TAPE_NAME = "match.tape";

autopilot::MatchPlan PlanFor(const Options& options, const std::filesystem::path& contentDir,
                             const std::filesystem::path& jobDir, int index) {
  autopilot::MatchPlan plan;
  plan.setup.contentDir = contentDir;
  plan.setup.level = options.level;
  plan.setup.characters = options.characters;
  plan.setup.offline = options.offline;
  plan.setup.remoteConfigUrl = options.remoteConfigUrl;
  plan.setup.verbose = options.verbose;
  plan.index = index;
  plan.seed = autopilot::MatchSeed(options.seed, index);
  plan.displayLevel = autopilot::MatchDisplayLevel(index);
  plan.style = options.style;
  plan.dataDir = jobDir;
  plan.tape = options.record.empty() ? jobDir / TAPE_NAME : std::filesystem::path(options.record);
  return plan;
}

std::filesystem::path JobDir(const std::filesystem::path& dataDir, int job) {
  return dataDir / "batch" / ("job-" + std::to_string(job));
}

// The matches' lines in match order, each printed as soon as every match before it is in.
class InOrder {
 public:
  // False once a match could not be played: the batch stops there, as a single run would.
  bool Add(autopilot::MatchOutcome outcome) {
    const int index = outcome.index;
    pending_.emplace(index, std::move(outcome));
    // Outcome 2 arriving before 1 waits in pending_; when 1 comes in, the loop prints 1, then 2,
    // and leaves next_ at 3. A failed match still has its transcript printed, but later ones are
    // held back.
    while (!failed_ && pending_.count(next_)) {
      const autopilot::MatchOutcome& ready = pending_.at(next_);
      std::fwrite(ready.transcript.data(), 1, ready.transcript.size(), stdout);
      std::fflush(stdout);
      if (ready.record) records_.push_back(*ready.record);
      failed_ = ready.status != 0;
      pending_.erase(next_++);
    }
    return !failed_;
  }
  bool failed() const { return failed_; }
  const std::vector<autopilot::MatchRecord>& records() const { return records_; }

 private:
  std::map<int, autopilot::MatchOutcome> pending_;
  std::vector<autopilot::MatchRecord> records_;
  int next_ = 1;
  bool failed_ = false;
};

// --- Between a worker and the batch: one message a match, its length first. ---

std::string HexFloat(float value) {
  // %a writes the float's exact value in hexadecimal, such as 0x1.8p+0 for 1.5, so strtof in
  // Decode gives back the same number, where the stream's default six digits could round it.
  char text[48];
  std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
  return text;
}

// The first line holds index, status and a 0 or 1 for whether a record line follows; the rest is
// the raw transcript. Decode reads the fields in this order and splits them at whitespace, so both
// must change together and no field may print empty or with a space.
std::string Encode(const autopilot::MatchOutcome& outcome) {
  std::ostringstream out;
  out << outcome.index << ' ' << outcome.status << ' ' << (outcome.record ? 1 : 0) << '\n';
  if (const auto& r = outcome.record) {
    out << r->index << ' ' << r->seed << ' ' << r->level << ' ' << r->displayLevel << ' ' << r->role << ' ' << r->quest
        << ' ' << r->result << ' ' << HexFloat(r->seconds) << ' ' << HexFloat(r->levelTime) << ' ' << r->gold << ' '
        << r->boosters << '\n';
  }
  out << outcome.transcript;
  return out.str();
}

bool Decode(const std::string& message, autopilot::MatchOutcome& outcome) {
  std::istringstream in(message);
  int hasRecord = 0;
  if (!(in >> outcome.index >> outcome.status >> hasRecord)) return false;
  if (hasRecord) {
    autopilot::MatchRecord r;
    // Read as words first, since stream extraction into a float does not reliably accept the
    // hexadecimal form.
    std::string seconds, levelTime;
    if (!(in >> r.index >> r.seed >> r.level >> r.displayLevel >> r.role >> r.quest >> r.result >> seconds >>
          levelTime >> r.gold >> r.boosters)) {
      return false;
    }
    r.seconds = std::strtof(seconds.c_str(), nullptr);
    r.levelTime = std::strtof(levelTime.c_str(), nullptr);
    outcome.record = r;
  }
  in.ignore(1);  // the newline before the transcript
  outcome.transcript.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// All `size` bytes through `transfer` (read or write), however many calls that takes.
template <class Bytes, class Transfer>
bool TransferAll(int fd, Bytes* bytes, size_t size, Transfer transfer) {
  while (size > 0) {
    const ssize_t done = transfer(fd, bytes, size);
    if (done < 0 && errno == EINTR) continue;
    // A read returns 0 at end of file, so a closed pipe ends the transfer with false, as an error
    // does.
    if (done <= 0) return false;
    bytes += done;
    size -= static_cast<size_t>(done);
  }
  return true;
}

bool WriteAll(int fd, const void* data, size_t size) { return TransferAll(fd, static_cast<const char*>(data), size, write); }
bool ReadAll(int fd, void* data, size_t size) { return TransferAll(fd, static_cast<char*>(data), size, read); }

bool SendMessage(int fd, const std::string& message) {
  const uint64_t size = message.size();
  return WriteAll(fd, &size, sizeof size) && WriteAll(fd, message.data(), message.size());
}

// A worker process: takes match numbers, sends back each match's outcome; 0 ends it.
[[noreturn]] void WorkerMain(const Options& options, const std::filesystem::path& contentDir,
                             const std::filesystem::path& jobDir, int commands, int results) {
  int32_t index = 0;
  // The read blocks while the worker is idle and fails once the batch closes its end of the pipe,
  // which is how Stop ends an idle worker.
  while (ReadAll(commands, &index, sizeof index) && index > 0) {
    const autopilot::MatchOutcome outcome = autopilot::PlayMatch(PlanFor(options, contentDir, jobDir, index));
    if (!SendMessage(results, Encode(outcome))) break;
  }
  // Skips the exit handlers and static destructors inherited from the parent process.
  _exit(0);
}

// A pid of -1 marks a worker that is not running: it gets no matches and is neither signalled nor
// waited for.
struct Worker {
  pid_t pid = -1;
  int commands = -1;  // the batch writes match numbers here
  int results = -1;   // and reads outcomes from here
  std::string received;
  int match = 0;  // the match it plays now; 0 when idle
  std::filesystem::path dir;
};

std::string HowItDied(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return "it could not be waited for";
  if (WIFSIGNALED(status)) return std::string("killed by signal ") + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
  return "exit status " + std::to_string(WEXITSTATUS(status));
}

// Owns the worker processes and the parent's pipe ends. It keeps the options by reference, so they
// must outlive the pool.
class WorkerPool {
 public:
  WorkerPool(const Options& options, const std::filesystem::path& dataDir, const std::filesystem::path& contentDir,
             int total)
      : options_(options), contentDir_(contentDir), total_(total) {
    const int jobs = std::min(options.jobs, total);
    for (int job = 1; job <= jobs; ++job) Start(JobDir(dataDir, job));
  }

  ~WorkerPool() {
    for (Worker& worker : workers_) Stop(worker, worker.match != 0);
  }

  // Hands out matches until all are in (true) or the batch must stop (false).
  bool Run(InOrder& output) {
    for (Worker& worker : workers_) Dispatch(worker);
    while (Busy()) {
      std::vector<pollfd> fds;
      // poll skips negative descriptors and leaves their revents at 0, so idle workers take no
      // part while fds[i] still lines up with workers_[i].
      for (const Worker& worker : workers_) fds.push_back({worker.match ? worker.results : -1, POLLIN, 0});
      if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return false;
      for (size_t i = 0; i < workers_.size(); ++i) {
        if (!fds[i].revents) continue;
        if (!Receive(workers_[i], output)) return false;
      }
    }
    return !output.failed();
  }

 private:
  void Start(const std::filesystem::path& dir) {
    int commands[2], results[2];
    if (pipe(commands) != 0 || pipe(results) != 0) return;
    // Text still buffered at the fork would be copied into the child and could be written twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      close(commands[1]);
      close(results[0]);
      // Earlier workers' pipe ends came along with the fork. A commands end kept open here would
      // stop that worker from seeing end of file when the batch closes its own.
      for (const Worker& other : workers_) close(other.commands), close(other.results);
      WorkerMain(options_, contentDir_, dir, commands[0], results[1]);
    }
    // The parent drops the worker's ends before the next fork, so the worker alone holds the write
    // end of results and its death shows up in Receive as end of file.
    close(commands[0]);
    close(results[1]);
    Worker worker;
    worker.pid = pid;
    worker.commands = commands[1];
    worker.results = results[0];
    worker.dir = dir;
    workers_.push_back(std::move(worker));
  }

  bool Busy() const {
    return std::any_of(workers_.begin(), workers_.end(), [](const Worker& w) { return w.match != 0; });
  }

  void Dispatch(Worker& worker) {
    if (worker.pid < 0 || next_ > total_) return;
    const int32_t index = next_++;
    if (WriteAll(worker.commands, &index, sizeof index)) worker.match = index;
  }

  // Reads what has come from `worker`; false when it died or the batch must stop.
  bool Receive(Worker& worker, InOrder& output) {
    char buffer[65536];
    const ssize_t got = read(worker.results, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) return true;
    if (got <= 0) {
      ReportDeath(worker);
      return false;
    }
    worker.received.append(buffer, static_cast<size_t>(got));
    uint64_t size = 0;
    if (worker.received.size() < sizeof size) return true;
    std::memcpy(&size, worker.received.data(), sizeof size);
    // The 8-byte length counts only the message, so a 100-byte message is complete at 108 bytes.
    // Until then the part stays in `received` for the next read.
    if (worker.received.size() < sizeof size + size) return true;
    autopilot::MatchOutcome outcome;
    const bool decoded = Decode(worker.received.substr(sizeof size, size), outcome);
    worker.received.erase(0, sizeof size + size);
    // Marked idle before Add can fail, so Stop does not send SIGTERM to a worker that has finished
    // its match.
    worker.match = 0;
    if (!decoded || !output.Add(std::move(outcome))) return false;
    Dispatch(worker);
    return true;
  }

  void ReportDeath(Worker& worker) {
    const std::string how = HowItDied(worker.pid);
    // Already reaped by HowItDied; Stop must neither signal nor wait for this pid again.
    worker.pid = -1;
    const std::filesystem::path tape = options_.record.empty() ? worker.dir / TAPE_NAME : std::filesystem::path(options_.record);
    std::fprintf(stderr,
                 "hidehunt: match %d stopped its worker (%s); its crash report: %s; `hidehunt --replay %s` plays it "
                 "again\n",
                 worker.match, how.c_str(), (worker.dir / "crash_report.log").c_str(), tape.c_str());
    worker.match = 0;
  }

  // A worker still playing when the batch stops is ended; an idle one is told to finish.
  static void Stop(Worker& worker, bool playing) {
    if (worker.pid > 0 && playing) kill(worker.pid, SIGTERM);
    // Closing commands has to come before waitpid: an idle worker sits in a blocking read until
    // this end closes, and waiting first would never return.
    close(worker.commands);
    close(worker.results);
    if (worker.pid > 0) waitpid(worker.pid, nullptr, 0);
  }

  const Options& options_;
  std::filesystem::path contentDir_;
  int total_;
  int next_ = 1;
  std::vector<Worker> workers_;
};

}  // namespace

int RunBatch(const Options& options, const std::filesystem::path& dataDir, const std::filesystem::path& contentDir) {
  const int total = std::max(options.matches, 1);
  InOrder output;
  bool finished = true;
  // With one job or one match nothing is forked, and the matches all play in job-1, one after
  // another.
  if (std::min(options.jobs, total) <= 1) {
    for (int index = 1; index <= total && finished; ++index) {
      finished = output.Add(autopilot::PlayMatch(PlanFor(options, contentDir, JobDir(dataDir, 1), index)));
    }
  } else {
    // The pool's destructor at the end of this block stops and reaps the workers before the
    // summary is printed.
    WorkerPool pool(options, dataDir, contentDir, total);
    finished = pool.Run(output);
  }
  if (!finished) return 1;
  autopilot::PrintBatchSummary(stdout, output.records());
  std::string error;
  if (!options.stats.empty() && !autopilot::WriteStatsCsv(options.stats, output.records(), error)) {
    std::fprintf(stderr, "hidehunt: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int RunReplay(const Options& options, const std::filesystem::path& dataDir, const std::filesystem::path& contentDir) {
  std::string error;
  const std::optional<autopilot::ReplayOutcome> replay =
      autopilot::ReplayTape(options.replay, contentDir, dataDir / "replay", error);
  if (!replay) {
    std::fprintf(stderr, "hidehunt: %s\n", error.c_str());
    return 2;
  }
  std::fwrite(replay->match.transcript.data(), 1, replay->match.transcript.size(), stdout);
  std::fflush(stdout);
  if (!replay->note.empty()) std::fprintf(stderr, "hidehunt: %s\n", replay->note.c_str());
  // Any one of the three conditions gives 1, as || binds tighter than ?:.
  return replay->diverged || replay->cutShort || replay->match.status != 0 ? 1 : 0;
}

}  // namespace app
