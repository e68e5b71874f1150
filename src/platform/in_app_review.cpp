/*
 * Simulates the two review steps with delayed calls that share flowReady_: a request sets it from
 * the network setting and a launch uses it up. Both end in Finish, which logs before calling back.
 */
#include "platform/in_app_review.h"

namespace platform {

void InAppReview::RequestReviewFlow(std::function<void(int)> done) {
  calls_.After(settings_.reviewDelaySeconds, [this, done = std::move(done)]() mutable {
    flowReady_ = settings_.network;
    Finish("request_review", flowReady_ ? NO_ERROR : NETWORK_ERROR, std::move(done));
  });
}

void InAppReview::LaunchReviewFlow(std::function<void(int)> done) {
  calls_.After(settings_.reviewDelaySeconds, [this, done = std::move(done)]() mutable {
    // Read when the delay ends, not when the launch is called.
    const int error = flowReady_ ? NO_ERROR : INVALID_REQUEST;
    flowReady_ = false;
    Finish("launch_review", error, std::move(done));
  });
}

void InAppReview::Finish(const char* action, int error, std::function<void(int)> done) {
  log_.Append({{"service", "review"}, {"action", action}, {"error", error}});
  if (done) done(error);
}

}  // namespace platform
