/*
 * Runs HTTP GETs on a worker thread and brings the results back to the main thread. GetText and
 * GetBytes wrap the caller's callback and pass it to Send, which files it under a fresh id and
 * queues a Job. WorkerLoop turns jobs into curl transfers, and PostResult uses the id to find the
 * callback again. The callback table is used on the main thread without a lock, while mutex_
 * guards queue_ and stopping_.
 */
#include "platform/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace platform {

namespace {

// One transfer in flight on the worker.
struct Transfer {
  CURL* easy = nullptr;
  std::uint64_t id = 0;
  engine::Engine* engine = nullptr;
  std::string body;
  size_t cap = 0;
  bool tooLarge = false;
  // Configure gives curl raw pointers to this buffer and to the Transfer itself, so the object
  // must keep its address until the handle is cleaned up. That is why the worker holds it through
  // a unique_ptr.
  char errorText[CURL_ERROR_SIZE] = {};
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // A body of exactly cap bytes is accepted: with a cap of 10 and 8 bytes held, a chunk of 2 is
  // kept and a chunk of 3 aborts.
  if (transfer->body.size() + n > transfer->cap) {
    transfer->tooLarge = true;
    return 0;  // anything but n aborts the transfer
  }
  transfer->body.append(data, n);
  return n;
}

bool IsWebUrl(const std::string& url) {
  std::string scheme = url.substr(0, url.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  // For "http" without a colon the scheme is the whole text. The compare then starts at the end of
  // the string, which is allowed, and yields false.
  return (scheme == "http" || scheme == "https") && url.compare(scheme.size(), 3, "://") == 0;
}

void Configure(Transfer& t, const std::string& url, const HttpOptions& options) {
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  // The scheme check before sending covers the first URL; these cover redirects as well.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // timeouts without SIGALRM: we are not the main thread
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  // Refuses a declared oversize body before it arrives; WriteBody catches undeclared ones.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // the cap applies to the decoded body
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "hidehunt/" HH_VERSION);
}

// A request can lower the client's limits but not raise them: against the default 32 MiB, asking
// for 1 MiB gives 1 MiB and asking for 64 MiB still gives 32 MiB.
HttpOptions Tightened(HttpOptions options, HttpRequestLimits limits) {
  if (limits.maxBodyBytes > 0) options.maxBodyBytes = std::min(options.maxBodyBytes, limits.maxBodyBytes);
  if (limits.totalTimeoutMs > 0) options.totalTimeoutMs = std::min(options.totalTimeoutMs, limits.totalTimeoutMs);
  return options;
}

}  // namespace

Http::Http(const PlatformSettings& settings, HttpOptions options) : settings_(settings), options_(options) {
  static std::once_flag globalInit;
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  // Started last because WorkerLoop uses multi_ straight away.
  worker_ = std::thread([this] { WorkerLoop(); });
}

Http::~Http() {
  {
    // The flag is set before the wake-up, so the woken worker finds it. The multi handle is
    // cleaned up only after the join, since the worker uses it until it returns.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void Http::GetText(const std::string& url, std::function<void(const HttpTextResponse&)> done,
                   HttpRequestLimits limits) {
  Send(url, [done = std::move(done)](Result&& r) {
    HttpTextResponse response;
    response.statusCode = r.statusCode;
    response.error = std::move(r.error);
    response.text = std::move(r.body);
    if (done) done(response);
  }, limits);
}

void Http::GetBytes(const std::string& url, std::function<void(const HttpBytesResponse&)> done,
                    HttpRequestLimits limits) {
  Send(url, [done = std::move(done)](Result&& r) {
    HttpBytesResponse response;
    response.statusCode = r.statusCode;
    response.error = std::move(r.error);
    response.bytes.assign(r.body.begin(), r.body.end());
    if (done) done(response);
  }, limits);
}

void Http::Send(const std::string& url, Deliver deliver, HttpRequestLimits limits) {
  // Results travel through the engine's queue, so without an engine the callback is dropped and
  // never runs.
  if (!engine::Engine::HasCurrent()) {
    engine::Log::Error("Http: GET " + url + " without a running engine is dropped");
    return;
  }
  engine::Engine& engine = engine::Engine::Current();
  const std::uint64_t id = nextId_++;
  // Registered before any result can be posted, so PostResult finds it. Refused requests also
  // count as pending until their error is delivered.
  deliveries_->callbacks[id] = std::move(deliver);
  if (!settings_.network) {
    PostResult(engine, id, Result{0, "no network", {}});
  } else if (!IsWebUrl(url)) {
    PostResult(engine, id, Result{0, "only http and https URLs are fetched: " + url, {}});
  } else {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(Job{id, url, &engine, Tightened(options_, limits)});
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
  }
}

// Called on the main thread for refusals and on the worker for finished transfers. The callback
// table is touched only inside the posted closure, which runs on the main thread.
void Http::PostResult(engine::Engine& engine, std::uint64_t id, Result result) {
  engine.PostToMainThread([weak = std::weak_ptr<Deliveries>(deliveries_), id, result = std::move(result)]() mutable {
    const std::shared_ptr<Deliveries> deliveries = weak.lock();
    if (!deliveries) return;  // the client is gone
    const auto it = deliveries->callbacks.find(id);
    if (it == deliveries->callbacks.end()) return;
    // Taken out of the table before it runs, so the callback can send new requests or destroy the
    // client without disturbing an entry still in use.
    Deliver deliver = std::move(it->second);
    deliveries->callbacks.erase(it);
    deliver(std::move(result));
  });
}

void Http::WorkerLoop() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  std::map<CURL*, std::unique_ptr<Transfer>> running;
  std::deque<Job> jobs;  // kept across wake-ups: an idle wake-up allocates nothing
  while (true) {
    jobs.clear();
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      // Swapping keeps the lock short: the curl setup below runs without it, so Send is not held
      // up.
      jobs.swap(queue_);
    }
    for (Job& job : jobs) {
      auto t = std::make_unique<Transfer>();
      t->easy = curl_easy_init();
      t->id = job.id;
      t->engine = job.engine;
      t->cap = job.options.maxBodyBytes;
      Configure(*t, job.url, job.options);
      curl_multi_add_handle(multi, t->easy);
      running[t->easy] = std::move(t);
    }

    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // The extracted node keeps the Transfer alive to the end of this pass, while its body and
      // error text are still read.
      auto node = running.extract(message->easy_handle);
      Transfer& t = *node.mapped();
      Result result;
      long status = 0;
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
      result.statusCode = static_cast<int>(status);
      // Copied now because the message is no longer valid once the handle is removed from the
      // multi handle.
      const CURLcode code = message->data.result;
      // Tested first because curl reports the abort from WriteBody as a plain write error, which
      // would hide the real reason.
      if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "response body is larger than the limit of " + std::to_string(t.cap) + " bytes";
      } else if (code != CURLE_OK) {
        result.error = curl_easy_strerror(code);
        if (t.errorText[0]) result.error += std::string(": ") + t.errorText;
      } else if (status >= 400) {
        result.error = "HTTP " + std::to_string(status);
      }
      // A 4xx or 5xx answer keeps its body, so the caller can read it beside the error.
      if (!t.tooLarge) result.body = std::move(t.body);
      curl_multi_remove_handle(multi, t.easy);
      curl_easy_cleanup(t.easy);
      PostResult(*t.engine, t.id, std::move(result));
    }
    // Sleeps until a socket is ready, a curl timer is due, or Send/the destructor wakes it.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // Reached on shutdown: transfers still running post no result, and their handles must leave the
  // multi handle before the destructor cleans it up.
  for (auto& [easy, transfer] : running) {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
  }
}

}  // namespace platform
