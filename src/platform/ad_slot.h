#pragma once
// The inventory of one ad unit: empty, loading, or holding one filled ad until it is shown.
// Whether a load fills is decided by the settings (network, inventory for the format) when the
// simulated fill delay has passed, so a test can switch fill off before a load and see it fail.
// Below a fill rate of 1, each load also fills only by a draw from the slot's own sequence
// (fixed seed: the same run fills the same loads).

#include <functional>
#include <random>
#include <string>

#include "platform/ad_types.h"
#include "platform/main_thread.h"
#include "platform/platform_settings.h"

namespace platform {

class AdSlot {
 public:
  // `onLoadDone` gets an empty text when the ad filled, else why it did not.
  AdSlot(AdFormat format, const PlatformSettings& settings, std::function<void(const std::string& error)> onLoadDone)
      : format_(format), settings_(settings), onLoadDone_(std::move(onLoadDone)) {}

  // Asks for an ad of `adUnit`; ignored while a load runs or an ad is held, as networks do.
  void Load(std::string adUnit);
  void Consume() { state_ = State::Empty; }

  bool IsReady() const { return state_ == State::Ready; }
  bool IsLoading() const { return state_ == State::Loading; }
  const std::string& adUnit() const { return adUnit_; }
  AdFormat format() const { return format_; }
  // Why an ad of this format would not fill now; empty when it would.
  std::string FillError() const;

 private:
  enum class State { Empty, Loading, Ready };

  AdFormat format_;
  const PlatformSettings& settings_;
  std::function<void(const std::string&)> onLoadDone_;
  bool DrawFill();

  State state_ = State::Empty;
  std::string adUnit_;
  std::minstd_rand fillDraws_{7};
  MainThreadCalls calls_;
};

}  // namespace platform
