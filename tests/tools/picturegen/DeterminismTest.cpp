// The picture generator gives the same bytes every time: a second run matches what the build
// staged, file for file.
#include "PictureFile.h"
#include "support/Process.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
// A file that cannot be opened reads as an empty string, which the staging check below takes to
// mean the build never staged it.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace

TEST(PictureGenerator, RunsAgainToTheSameBytes)
{
    TempFolder out;
    // Both output folders must exist before the run; only the files written to data are compared.
    std::filesystem::create_directories(out / "data");
    std::filesystem::create_directories(out / "sheets");
    const ProcessResult run =
        RunProcess(BuildPath("tools/picturegen/picturegen"),
                   {out / "data", out / "sheets", SourcePath("tools/picturegen/tiles.txt")});
    ASSERT_EQ(run.status, 0) << run;
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out / "data"))
    {
        const std::string name = entry.path().filename().string();
        const std::string staged = Bytes(StagedPicture(name));
        ASSERT_FALSE(staged.empty()) << name << " was not staged by the build";
        EXPECT_TRUE(Bytes(entry.path().string()) == staged) << name << " differs from the build's";
        ++compared;
    }
    // At least 60 files must be compared, so a run that writes few or no pictures cannot pass by
    // comparing nothing.
    EXPECT_GE(compared, 60);
}
