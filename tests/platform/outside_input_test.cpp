// The platform's guards on what comes from outside: picture bytes, and the programs the desktop
// is asked to run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop_launcher.h"
#include "platform/device.h"
#include "platform/image_decoder.h"
#include "promo_server.h"

using namespace platform;

namespace {

TEST(ImageDecoder, OnlyPicturesWithinTheSizeLimitAreDecoded) {
  const std::string png = promo::DrawCreative(0x204060, 1, 32, 16);
  std::string error;
  const auto picture = DecodeImage(std::vector<std::uint8_t>(png.begin(), png.end()), error);
  ASSERT_TRUE(picture.has_value()) << error;
  EXPECT_EQ(picture->width, 32);
  EXPECT_EQ(picture->height, 16);
  // Four bytes per pixel: 32 x 16 x 4 = 2048.
  EXPECT_EQ(picture->pixels.size(), 32u * 16u * 4u);

  // The height just fits the limit of 16 and only the width exceeds it, so one side too large is
  // enough for refusal. The error names the picture's real size.
  EXPECT_FALSE(DecodeImage(std::vector<std::uint8_t>(png.begin(), png.end()), error, {16, 16}));
  EXPECT_NE(error.find("32 x 16"), std::string::npos);
  const std::string html = "<html>not a picture</html>";
  EXPECT_FALSE(DecodeImage(std::vector<std::uint8_t>(html.begin(), html.end()), error));
  EXPECT_EQ(error, "not a PNG or JPEG picture");
  // The first half still starts with a valid PNG signature, so recognising the format is not
  // enough: incomplete data has to fail too.
  std::vector<std::uint8_t> truncated(png.begin(), png.begin() + long(png.size() / 2));
  EXPECT_FALSE(DecodeImage(truncated, error));
}

TEST(DesktopLauncher, ProgramsAreFoundOnThePathAndStartedWithoutAShell) {
  EXPECT_TRUE(DesktopLauncher::IsAvailable("sh"));
  // Only bare program names count; a path is not looked up.
  EXPECT_FALSE(DesktopLauncher::IsAvailable("../sh"));
  EXPECT_FALSE(DesktopLauncher::IsAvailable("no-such-program-hh"));
  // The program "true" ignores its arguments. A shell would act on the ";" and "$(...)" parts, but
  // here they are plain argument text.
  EXPECT_TRUE(DesktopLauncher::Launch({"true", "; rm -rf /tmp/never", "$(touch /tmp/never)"}));
  EXPECT_FALSE(DesktopLauncher::Launch({"no-such-program-hh"}));
}

TEST(UrlOpener, OnlyWebLinksAreWebLinks) {
  EXPECT_TRUE(IsWebLink("https://store.example.org/app?id=x"));
  EXPECT_TRUE(IsWebLink("HTTP://example.org"));
  // These include a scheme with no host after it, and text that a launched program could take for
  // an option.
  for (const char* url : {"file:///etc/passwd", "-o/tmp/x", "javascript:alert(1)", "https://", "mailto:a@b"}) {
    EXPECT_FALSE(IsWebLink(url)) << url;
  }
}

}  // namespace
