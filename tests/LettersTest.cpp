/*
 * Applies the shared letter checks to dots read from a console bitmap font, passed one code at a
 * time through a callback.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "BitmapDots.h"
#include "Letters.h"

namespace {

// Debian's console font 8 rows high, with a Unicode table (console-setup-linux).
const char* const CyrSlavVga8 = "/usr/share/consolefonts/CyrSlav-VGA8.psf.gz";

TEST(Letters, StayDistinctFromCyrSlavVga8) {
  if (!std::filesystem::exists(CyrSlavVga8)) {
    // On CI a skip could pass unnoticed, so a missing font fails there.
    if (const char* ci = std::getenv("CI"); ci != nullptr && std::string(ci) == "true") {
      FAIL() << CyrSlavVga8 << " is missing";
    }
    GTEST_SKIP() << "console-setup-linux is not installed";
  }
  const TBitmapDots font(ReadBitmapFont(CyrSlavVga8), 3, Cp866());
  ExpectDistinctLetters([&](int code) { return font.Dots(code); });
}

}  // namespace
