/*
 * Asks PackageUtils::CheckInstalled about names that are and are not in a probe file, then asks
 * again with no platform services in place.
 */
#include <gtest/gtest.h>

#include "core/package_utils.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/scratch_dir.h"
#include "platform/services.h"

using namespace hh;

namespace {

TEST(PackageUtils, AnswersFromTheDevicesInstalledApps) {
  engine::Engine engine;
  testing_support::ScratchDir dir;
  dir.Write(platform::PackageProbe::FILE_NAME, R"(["com.example.racer", "com.example.puzzle"])");
  platform::Services services(dir.path());
  EXPECT_TRUE(PackageUtils::CheckInstalled("com.example.racer"));
  EXPECT_FALSE(PackageUtils::CheckInstalled("com.example.chess"));
  EXPECT_FALSE(PackageUtils::CheckInstalled(""));
}

TEST(PackageUtils, WithoutPlatformServicesNothingCountsAsInstalled) {
  // A services object still alive here would answer from its own list, so the case stops unless
  // there is none.
  ASSERT_FALSE(platform::Services::HasCurrent());
  engine::LogCapture log;
  EXPECT_FALSE(PackageUtils::CheckInstalled("com.example.racer"));
  EXPECT_TRUE(log.Contains("no platform services"));
}

}  // namespace
