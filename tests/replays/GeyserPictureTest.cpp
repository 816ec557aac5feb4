// What the player sees of a geyser lifting the wheel: level 2-6 played by its solution to the
// frame where the jet holds the wheel half-way up, the screenshot read back.
#include "engine/KImage.h"
#include "support/Process.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

TEST(GeyserPictureTest, TheJetReachesTheWheelItLifts)
{
    TempFolder folder;
    const char* sourceFolder = std::getenv("GRAVOLITH_SOURCE_DIR");
    const std::string source = sourceFolder ? sourceFolder : "";
    const ProcessResult run = RunProcess(
        BuildFolder() + "/gravolith",
        {"--virtual-clock", "--level=2-6", "--script=" + source + "/assets/levels/solutions/map2-6.txt",
         "--frames=1031", "--screenshot=1030", "--screenshot-dir=" + folder.Path()});
    ASSERT_EQ(run.status, 0) << run;
    const std::string png = ReadWholeFile(folder / "frame-01030.png");
    KImage shot;
    ASSERT_TRUE(shot.Decode(reinterpret_cast<const uint8_t*>(png.data()), png.size(), kImagePng));
    ASSERT_EQ(shot.GetWidth(), 800);

    // At this frame the wheel's underside is at y 395 and the vent at 500, around x 240: every
    // row between them shows bright water, not only a few drops.
    std::string dryRows;
    for (int32_t y = 405; y < 490; ++y)
    {
        const uint8_t* row = shot.GetRow(y);
        bool water = false;
        for (int32_t x = 226; x < 256 && !water; ++x)
        {
            const uint8_t* pixel = row + x * 4;
            water = pixel[0] > 150 && pixel[1] > 210 && pixel[2] > 210;
        }
        if (!water)
            dryRows += std::to_string(y) + " ";
    }
    EXPECT_EQ(dryRows, "") << "rows without water";
}
