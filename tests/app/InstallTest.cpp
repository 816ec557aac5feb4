// The game as installed by "cmake --install": the system layout (bin/, share/gravolith/, the
// desktop entry, icons, AppStream data, manual page) and the portable folder, each run headless
// from another folder with a home of its own, and where each keeps the player's settings. The
// Debian packages' layout is checked by make deb-check.
#include "engine/KImage.h"
#include "support/Process.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// The id of the desktop entry and the AppStream data.
const std::string kAppId = GRAVOLITH_APP_ID;

const std::string kDefaultSettings =
    "[options]\r\nmusicvol=70\r\nsoundvol=100\r\nfullscreen=0\r\nopengl=0\r\ngamepad=0\r\n";

// An executable of that name on the PATH.
bool HasProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0)
            return true;
    return false;
}

class InstallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Everything a run reads or writes is open to all: as root, a run is made as nobody, who
        // may not write what its mode forbids.
        for (const TempFolder* folder : {&m_prefix, &m_home, &m_work})
            chmod(folder->Path().c_str(), 0777);
        m_work.Write("script.txt", "500: press Escape\n505: release Escape\n");
        fs::create_directories(m_work / "solutions");
    }

    void Install(const std::string& component)
    {
        const ProcessResult run = RunProcess(
            "cmake", {"--install", BuildFolder(), "--component", component, "--prefix", m_prefix.Path()});
        ASSERT_EQ(run.status, 0) << run << "\n" << run.output;
    }

    // Runs the installed program from the work folder into the menu and out with Escape, with
    // the environment given (NAME=VALUE; HOME is always the test's), as nobody when asked;
    // true when the menu was reached and the game ended well.
    bool PlayToTheMenu(const std::string& program, std::vector<std::string> environment,
                       bool asNobody = false)
    {
        std::vector<std::string> arguments;
        if (asNobody)
            arguments = {"--reuid=65534", "--regid=65534", "--clear-groups", "env"};
        arguments.push_back("-u");
        arguments.push_back("XDG_CONFIG_HOME");
        arguments.push_back("HOME=" + m_home.Path());
        // As nobody, the leak checker's suppressions are copied where nobody may read them.
        const char* lsan = std::getenv("LSAN_OPTIONS");
        const std::string lsanOptions = lsan ? lsan : "";
        std::smatch file;
        if (asNobody && std::regex_search(lsanOptions, file, std::regex("suppressions=([^:]+)")))
        {
            fs::copy_file(file[1].str(), m_work / "lsan.supp", fs::copy_options::overwrite_existing);
            arguments.push_back("LSAN_OPTIONS=" + std::regex_replace(lsanOptions,
                                                                     std::regex("suppressions=[^:]+"),
                                                                     "suppressions=" + m_work / "lsan.supp"));
        }
        arguments.insert(arguments.end(), environment.begin(), environment.end());
        for (const std::string& a : {program, std::string("--no-dialog"), std::string("--virtual-clock"),
                                     "--script=" + m_work / "script.txt",
                                     "--solutions=" + m_work / "solutions", std::string("--frames=3000")})
            arguments.push_back(a);
        m_run = RunProcess(asNobody ? "setpriv" : "env", arguments);
        return m_run.status == 0 && m_run.output.find("screen menu\n") != std::string::npos;
    }

    // What the last PlayToTheMenu printed, and how it ended.
    std::string LastRun() const
    {
        std::ostringstream text;
        text << m_run << "\n" << m_run.output;
        return text.str();
    }

    ProcessResult m_run;
    TempFolder m_prefix;
    TempFolder m_home;
    TempFolder m_work;
};
} // namespace

TEST_F(InstallTest, TheSystemLayoutRunsIntoTheMenuAndKeepsSettingsInTheConfigFolder)
{
    Install("system");
    for (const std::string& file : std::vector<std::string>{
             "bin/gravolith", "share/gravolith/data.gpk", "share/gravolith/data/help/index.html",
             "share/gravolith/data/icons/gravolith-64.png", "share/applications/" + kAppId + ".desktop",
             "share/icons/hicolor/16x16/apps/gravolith.png", "share/icons/hicolor/32x32/apps/gravolith.png",
             "share/icons/hicolor/48x48/apps/gravolith.png", "share/icons/hicolor/64x64/apps/gravolith.png",
             "share/icons/hicolor/128x128/apps/gravolith.png",
             "share/icons/hicolor/256x256/apps/gravolith.png",
             "share/icons/hicolor/scalable/apps/gravolith.svg", "share/metainfo/" + kAppId + ".metainfo.xml",
             "share/man/man6/gravolith.6", "share/doc/gravolith/README.md"})
        EXPECT_TRUE(fs::is_regular_file(m_prefix / file)) << file;
    // The menu entry starts the program by its full path under the prefix it was installed to.
    const std::string entry = m_prefix.Read("share/applications/" + kAppId + ".desktop");
    EXPECT_NE(entry.find("\nExec=" + m_prefix / "bin/gravolith\n"), std::string::npos) << entry;

    // Data from share/: the player's files go to the config folder, whether the prefix is
    // writable or not.
    const std::string program = m_prefix / "bin/gravolith";
    ASSERT_TRUE(PlayToTheMenu(program, {"XDG_CONFIG_HOME=" + m_home / "config"})) << LastRun();
    EXPECT_EQ(ReadWholeFile(m_home / "config/gravolith/options.ini"), kDefaultSettings);
    // Without XDG_CONFIG_HOME, or with a relative one (not valid), the default under HOME.
    ASSERT_TRUE(PlayToTheMenu(program, {"XDG_CONFIG_HOME=relative/config"}));
    EXPECT_EQ(ReadWholeFile(m_home / ".config/gravolith/options.ini"), kDefaultSettings);
    EXPECT_FALSE(fs::exists(m_prefix / "share/gravolith/relative"));
    for (const char* written : {"local", "bin/local", "share/gravolith/local"})
        EXPECT_FALSE(fs::exists(m_prefix / written)) << written;
    EXPECT_FALSE(fs::exists(m_work / "local"));
}

TEST_F(InstallTest, TheManualPageListsEveryOptionOfTheHelp)
{
    Install("system");
    const ProcessResult helpRun = RunProcess(m_prefix / "bin/gravolith", {"--help"});
    ASSERT_EQ(helpRun.status, 0) << helpRun;
    const std::string& help = helpRun.output;
    const std::string page = ReadWholeFile(m_prefix / "share/man/man6/gravolith.6");
    std::set<std::string> options;
    const std::regex option("\n  (--[a-z-]+)");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
        options.insert((*it)[1]);
    EXPECT_GE(options.size(), 20u);
    for (std::string name : options)
    {
        name = std::regex_replace(name, std::regex("-"), "\\-");
        EXPECT_NE(page.find(".B " + name), std::string::npos) << name;
    }
    if (HasProgram("man"))
    {
        // The page renders without a complaint from the formatter.
        const ProcessResult man =
            RunProcess("man", {"--warnings", "-l", m_prefix / "share/man/man6/gravolith.6"});
        EXPECT_EQ(man.status, 0);
        EXPECT_EQ(man.error, "");
    }
}

TEST_F(InstallTest, TheDesktopEntryAndTheAppStreamDataAreValid)
{
    if (!HasProgram("desktop-file-validate") || !HasProgram("appstreamcli"))
        GTEST_SKIP() << "desktop-file-utils and appstream are not installed (tools/install-deps.sh)";
    Install("system");
    const ProcessResult desktop =
        RunProcess("desktop-file-validate", {m_prefix / ("share/applications/" + kAppId + ".desktop")});
    EXPECT_EQ(desktop.status, 0) << desktop.output << desktop.error;
    EXPECT_EQ(desktop.output + desktop.error, "");
    const ProcessResult appstream =
        RunProcess("appstreamcli", {"validate", "--pedantic", "--no-net",
                                    m_prefix / ("share/metainfo/" + kAppId + ".metainfo.xml")});
    EXPECT_EQ(appstream.status, 0) << appstream.output << appstream.error;
    // Not an info or a pedantic hint either: those are counted after a colon.
    EXPECT_NE(appstream.output.find("Validation was successful.\n"), std::string::npos) << appstream.output;
}

TEST_F(InstallTest, APortableFolderKeepsSettingsBesideTheProgramUnlessItIsReadOnly)
{
    Install("portable");
    const std::string program = m_prefix / "gravolith";
    const std::string config = "XDG_CONFIG_HOME=" + m_home / "config";
    ASSERT_TRUE(PlayToTheMenu(program, {config})) << LastRun();
    EXPECT_EQ(m_prefix.Read("local/options.ini"), kDefaultSettings);
    EXPECT_FALSE(fs::exists(m_home / "config"));

    // Read-only, folder and local/ alike: the config folder instead. Root may write anything,
    // so the run is made as nobody then.
    m_prefix.Write("local/options.ini", "[options]\r\nmusicvol=5\r\n");
    fs::permissions(m_prefix / "local",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::permissions(m_prefix.Path(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const bool asNobody = geteuid() == 0;
    if (asNobody && !HasProgram("setpriv"))
        GTEST_SKIP() << "running as root without setpriv: a read-only folder cannot be shown";
    EXPECT_TRUE(PlayToTheMenu(program, {config}, asNobody)) << LastRun();
    EXPECT_EQ(ReadWholeFile(m_home / "config/gravolith/options.ini"), kDefaultSettings);
    EXPECT_EQ(m_prefix.Read("local/options.ini"), "[options]\r\nmusicvol=5\r\n");
    fs::permissions(m_prefix.Path(), fs::perms::owner_write, fs::perm_options::add);
    fs::permissions(m_prefix / "local", fs::perms::owner_write, fs::perm_options::add);
}

// The icon on real X windows: ctest runs this under xvfb-run (test_app_under_x11), with
// GRAVOLITH_X11_GAME set; elsewhere it is skipped.
class WindowIconUnderX : public InstallTest
{
protected:
    void SetUp() override
    {
        if (!std::getenv("GRAVOLITH_X11_GAME"))
            GTEST_SKIP() << "needs an X server: run through test_app_under_x11";
        InstallTest::SetUp();
    }

    // The visible window titled Gravolith, looked for twice a moment apart (a window may be
    // mapped for a moment before the one that stays); "" when there is none.
    std::string FindWindow()
    {
        std::string window;
        for (int pass = 0; pass < 2; ++pass)
        {
            usleep(300000);
            std::istringstream in(RunProcess("xdotool",
                                             {"search", "--sync", "--onlyvisible", "--name", "^Gravolith$"},
                                             {.timeLimit = std::chrono::seconds(20)})
                                      .output);
            window.clear();
            in >> window;
        }
        return window;
    }

    // The window's _NET_WM_ICON: width, height, then a 0xAARRGGBB word a pixel. m_iconText is
    // what xprop said.
    std::vector<uint32_t> WindowIcon(const std::string& window)
    {
        m_iconText = RunProcess("xprop", {"-id", window, "-notype", "32c", "_NET_WM_ICON"}).output;
        const std::string& text = m_iconText;
        std::vector<uint32_t> words;
        const size_t equals = text.find('=');
        if (equals == std::string::npos)
            return words;
        std::istringstream in(text.substr(equals + 1));
        for (std::string word; std::getline(in, word, ',');)
            words.push_back(uint32_t(std::strtoul(word.c_str(), nullptr, 10)));
        return words;
    }

    std::string m_iconText;
};

TEST_F(WindowIconUnderX, TheDialogAndTheGameShowTheGamesIcon)
{
    Install("system");
    KImage icon;
    ASSERT_TRUE(icon.LoadFile((m_prefix / "share/icons/hicolor/64x64/apps/gravolith.png").c_str()));
    std::vector<uint32_t> expected = {64, 64};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const uint8_t* p = icon.GetRow(y) + x * 4;
            expected.push_back(uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }

    const std::string program = m_prefix / "bin/gravolith";
    const std::string home = "HOME=" + m_home.Path();
    ChildProcess game(program, {"--virtual-clock"}, {.environment = {"SDL_VIDEODRIVER=x11", home}});
    // The dialog, then Play and the game's own window.
    std::string window = FindWindow();
    if (window.empty())
    {
        game.Signal(SIGTERM);
        const ProcessResult run = game.Wait();
        FAIL() << "no dialog window; the game: " << run << "\n" << run.output;
    }
    EXPECT_TRUE(WindowIcon(window) == expected) << "the dialog: " << m_iconText.substr(0, 200);
    RunProcess("xdotool", {"key", "Return"});
    std::string gameWindow;
    for (int attempt = 0; attempt < 20 && (gameWindow.empty() || gameWindow == window); ++attempt)
        gameWindow = FindWindow();
    EXPECT_NE(gameWindow, window);
    EXPECT_TRUE(WindowIcon(gameWindow) == expected) << "the game: " << m_iconText.substr(0, 200);
    game.Signal(SIGTERM);
    game.Wait();
}
