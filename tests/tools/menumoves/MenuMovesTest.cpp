// The menu moves tool, run as the build runs it: a readable input script becomes the menu's
// 8-byte records and dumps back in its canonical form; scripts and records it cannot take are
// refused.
#include "support/Process.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

// The script mixes forms: "frame 5" and a bare "9" give absolute frames, "+0" adds nothing to the
// previous one, and "tap" stands for a press and a release.
TEST(MenuMovesTest, ScriptsRoundTripThroughTheirRecords)
{
    const std::string menumoves = BuildFolder() + "/tools/menumoves/menumoves";
    TempFolder folder;
    folder.Write("moves.txt", "# the menu's level\nframe 5: press Right\n+0: press Up\n9: release Right, "
                              "tap Down\n4000000000: release Up\n");
    ASSERT_EQ(RunProcess(menumoves, {"compile", folder / "moves.txt", folder / "menumoves.dat"}).status, 0);
    const std::string records = folder.Read("menumoves.dat");
    // The words pair into six 8-byte records of frame gap since the previous record, then key
    // word. Press sets the top bit over the key index (Up 0, Down 1, Right 3). The tap at frame 9
    // becomes a press, then a release 1 frame later. That leaves 4000000000 - 10 = 3999999990 for
    // the last gap.
    const uint32_t expected[] = {5, 0x80000003, 0, 0x80000000, 4, 3, 0, 0x80000001, 1, 1, 3999999990u, 0};
    ASSERT_EQ(records.size(), sizeof(expected));
    // memcmp compares against the words in the host's byte order.
    EXPECT_EQ(std::memcmp(records.data(), expected, sizeof(expected)), 0);

    ASSERT_EQ(RunProcess(menumoves, {"dump", folder / "menumoves.dat", folder / "moves2.txt"}).status, 0);
    // The dump drops the comment, writes every event with an absolute frame, and splits the tap
    // into its two events.
    EXPECT_EQ(folder.Read("moves2.txt"), "frame 5: press Right\nframe 5: press Up\nframe 9: release Right\n"
                                         "frame 9: press Down\nframe 10: release Down\n"
                                         "frame 4000000000: release Up\n");
    // Compiling the dump must give the same bytes, so the canonical form loses nothing.
    ASSERT_EQ(RunProcess(menumoves, {"compile", folder / "moves2.txt", folder / "again.dat"}).status, 0);
    EXPECT_EQ(folder.Read("again.dat"), records);

    for (const char* script : {"frame 1: press Space\n", "frame 1: mouse 3 4\n", "frame 1: close\n"})
    {
        folder.Write("bad.txt", script);
        EXPECT_EQ(RunProcess(menumoves, {"compile", folder / "bad.txt", folder / "bad.dat"}).status, 1)
            << script;
    }
    // Twelve bytes is not a whole number of 8-byte records. The next file is one whole record with
    // gap 0 and key word 4, and it is refused too.
    folder.Write("bad.dat", std::string(12, '\0'));
    EXPECT_EQ(RunProcess(menumoves, {"dump", folder / "bad.dat", folder / "bad.txt"}).status, 1);
    folder.Write("bad.dat", std::string("\0\0\0\0\4\0\0\0", 8));
    EXPECT_EQ(RunProcess(menumoves, {"dump", folder / "bad.dat", folder / "bad.txt"}).status, 1);
}
