// The working folder rule.
#include "app/WorkingFolder.h"

#include <gtest/gtest.h>

TEST(WorkingFolder, IsTheExecutablesFolderWithoutABuildSubfolder)
{
    const struct
    {
        const char* executable;
        const char* folder;
    } cases[] = {
        {"/opt/gravolith/gravolith", "/opt/gravolith"},
        {"/opt/game/WIN32/RELEASE/gravolith", "/opt/game"},
        {"/opt/game/win32/Debug/gravolith", "/opt/game"},
        {"/opt/game/xwin32/release2/gravolith", "/opt/game/xwin32/release2"},
        {"/gravolith", "/"},
        {"gravolith", "."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkingFolderFor(c.executable), c.folder) << c.executable;
}
