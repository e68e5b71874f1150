#pragma once
// The store's in-app review: request a review flow, then launch it; each step reports an error
// code (0 when it went well) on the main thread after a short simulated delay. The stand-in has
// no store to show; it records each step in platform_events.jsonl. As on a phone, a launch
// reports success whether or not a review was left: the game never learns the answer.

#include <functional>

#include "platform/main_thread.h"
#include "platform/platform_settings.h"
#include "platform/record_log.h"

namespace platform {

class InAppReview {
 public:
  static constexpr int NO_ERROR = 0;
  static constexpr int NETWORK_ERROR = 1;
  static constexpr int INVALID_REQUEST = 2;  // launching with no requested flow

  InAppReview(const PlatformSettings& settings, RecordLog& log) : settings_(settings), log_(log) {}

  void RequestReviewFlow(std::function<void(int error)> done);
  // Uses up the flow obtained by the last successful request.
  void LaunchReviewFlow(std::function<void(int error)> done);

 private:
  void Finish(const char* action, int error, std::function<void(int)> done);

  const PlatformSettings& settings_;
  RecordLog& log_;
  bool flowReady_ = false;
  MainThreadCalls calls_;
};

}  // namespace platform
