// The game test fixture.
#include "GameFixture.h"

#include "engine/KRenderers.h"
#include "support/Process.h"

#include <filesystem>
#include <unistd.h>

// Saves the working folder for TearDown, then moves into the test's own folder so data/ paths
// resolve there; the recording picture factory is installed before GGame is built so the pictures
// it makes record their calls.
void GameFixture::SetUp()
{
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    m_previousFolder = previous;
    ASSERT_EQ(chdir(m_folder.Path().c_str()), 0);
    SetPictureFactory(MakeRecordingGraphic);
    m_game = std::make_unique<GGame>(nullptr, &m_settings, 60);
}

void GameFixture::TearDown()
{
    // Undoes SetUp in reverse order, the game going before the factory it was built with.
    m_game.reset();
    SetPictureFactory(nullptr);
    ASSERT_EQ(chdir(m_previousFolder.c_str()), 0);
}

void GameFixture::WriteData(const std::string& name, const std::string& bytes) const
{
    m_folder.Write("data/" + name, bytes);
}

void GameFixture::WritePicture(const std::string& name, int width, int height) const
{
    WriteData(name, TgaHeader(width, height));
}

void GameFixture::CompileLevel(const std::string& name, const std::string& source) const
{
    m_folder.Write("src/" + name + ".lvl", source);
    const ProcessResult run =
        RunProcess(ToolPath("levelc"), {"compile", m_folder / ("src/" + name + ".lvl"), m_folder / "data"});
    ASSERT_EQ(run.status, 0) << run << source;
}

std::string ToolPath(const std::string& tool)
{
    // The test programs sit in build/tests; the tools in build/tools/NAME.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    // Two parents up from the running test program, so for example levelc resolves to
    // build/tools/levelc/levelc.
    return (self.parent_path().parent_path() / "tools" / tool / tool).string();
}
