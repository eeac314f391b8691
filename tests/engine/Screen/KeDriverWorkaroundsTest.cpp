#include "Screen/KeDriverWorkarounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
struct Case {
    std::string renderer;
    std::string version;
    // The table's driver name, or empty for none.
    std::string driver;
};
} // namespace

// Only Mesa's threaded software rasteriser, of any release, gets the waits;
// hardware drivers, Mesa's too, and the single-threaded one keep the plain path.
TEST(KeDriverWorkaroundsTest, TheSoftwareRasteriserOnThreadsIsNamedByItsRendererAndMesaRelease)
{
    const std::vector<Case> cases = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "4.5 (Compatibility Profile) Mesa 22.3.6", "llvmpipe of Mesa 22.3.6"},
        {"llvmpipe (LLVM 17.0.6, 256 bits)", "4.5 (Core Profile) Mesa 24.2.8-1ubuntu1~24.04.1",
         "llvmpipe of Mesa 24.2.8"},
        {"llvmpipe (LLVM 11.0.1, 256 bits)", "3.1 Mesa 20.3", "llvmpipe of Mesa 20.3.0"},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "4.6 (Compatibility Profile) Mesa 22.3.6", ""},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", "4.6 (Core Profile) Mesa 22.3.6", ""},
        {"softpipe", "3.3 (Core Profile) Mesa 22.3.6", ""},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", "4.6.0 NVIDIA 535.54.03", ""},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer + " / " + c.version);
        const KeDriverWorkarounds chosen = KeDriverWorkarounds::For(c.renderer, c.version);
        const bool named = !c.driver.empty();
        EXPECT_EQ(chosen.driver, c.driver);
        EXPECT_EQ(chosen.waitBeforeTargetSwitch, named);
        EXPECT_EQ(chosen.keepRecentFences, named);
        EXPECT_EQ(chosen.oneShadowPart, named);
        EXPECT_EQ(chosen.Any(), named);
    }
}
