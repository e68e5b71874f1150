#pragma once
// HTTP GET for the game: text (a promotion list) and bytes (a picture or a video). Transfers run
// on one worker thread with libcurl; each result is handed back to the main thread through the
// engine's queue and delivered at the start of a later frame. Only http and https URLs are
// fetched (redirects included), TLS certificates are verified, every transfer has a connect and
// a total timeout, and a body larger than the cap is refused rather than held in memory.
//
// Destroying the client aborts the transfers in flight, joins the worker and drops their
// callbacks. It must go before the engine it posts to (the boot code and tests create the
// engine first, so it is destroyed last).

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform_settings.h"

namespace engine {
class Engine;
}

namespace platform {

struct HttpOptions {
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 60000;
  size_t maxBodyBytes = 32u << 20;  // a video creative fits; a runaway server does not
  int maxRedirects = 5;
};

// Tighter limits for one request (a small JSON document needs neither 32 MiB nor a minute);
// a zero keeps the client's.
struct HttpRequestLimits {
  size_t maxBodyBytes = 0;
  long totalTimeoutMs = 0;
};

struct HttpResponse {
  int statusCode = 0;  // 0 when no HTTP answer arrived
  std::string error;   // empty on success; a 4xx or 5xx answer is an error too
  bool Succeeded() const { return error.empty(); }
};

struct HttpTextResponse : HttpResponse {
  std::string text;
};

struct HttpBytesResponse : HttpResponse {
  std::vector<std::uint8_t> bytes;
};

class Http {
 public:
  explicit Http(const PlatformSettings& settings, HttpOptions options = {});
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // From the main thread, with an engine running; `done` runs on the main thread. Without
  // network (the settings) or with a URL that is not http(s), `done` gets the error at the next
  // frame and nothing is sent.
  void GetText(const std::string& url, std::function<void(const HttpTextResponse&)> done,
               HttpRequestLimits limits = {});
  void GetBytes(const std::string& url, std::function<void(const HttpBytesResponse&)> done,
                HttpRequestLimits limits = {});

  // Requests sent and not yet delivered.
  int PendingCount() const { return static_cast<int>(deliveries_->callbacks.size()); }

 private:
  struct Result {
    int statusCode = 0;
    std::string error;
    std::string body;
  };
  using Deliver = std::function<void(Result&&)>;

  // Main-thread side: the callbacks waiting for their results. The worker's posted closures hold
  // it weakly, so results arriving after the client is gone are dropped.
  struct Deliveries {
    std::map<std::uint64_t, Deliver> callbacks;
  };

  struct Job {
    std::uint64_t id;
    std::string url;
    engine::Engine* engine;
    HttpOptions options;
  };

  void Send(const std::string& url, Deliver deliver, HttpRequestLimits limits);
  void PostResult(engine::Engine& engine, std::uint64_t id, Result result);
  void WorkerLoop();

  const PlatformSettings& settings_;
  const HttpOptions options_;
  std::shared_ptr<Deliveries> deliveries_ = std::make_shared<Deliveries>();
  std::uint64_t nextId_ = 1;

  // Shared with the worker.
  std::mutex mutex_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  void* multi_ = nullptr;  // the worker's CURLM, woken from the main thread
  std::thread worker_;
};

}  // namespace platform
