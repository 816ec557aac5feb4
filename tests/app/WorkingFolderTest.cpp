// The working folder rule, where the data comes from and where the player's files go.
#include "app/WorkingFolder.h"

#include "app/GameSettings.h"
#include "engine/KFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

// The cases show that a trailing pair of build folders, win32 and then release or debug in any
// letter case, is dropped from the executable's folder; "xwin32/release2" does not match exactly
// and is kept whole. A program at the root gives "/", and a bare name with no folder gives ".".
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

// From the cases: an absolute XDG_CONFIG_HOME gives "<it>/gravolith"; an unset, empty or relative
// one falls back to HOME plus "/.config/gravolith", with HOME's trailing slash not doubled. An
// empty or unset HOME with no usable XDG value gives an empty string.
TEST(WorkingFolder, PlayerConfigFolderFollowsTheXdgRules)
{
    const struct
    {
        const char* xdgConfigHome;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/cfg", "/home/ann", "/cfg/gravolith"},
        {nullptr, "/home/ann", "/home/ann/.config/gravolith"},
        {"", "/home/ann/", "/home/ann/.config/gravolith"},
        // A relative XDG_CONFIG_HOME is not valid and is ignored.
        {"cfg", "/home/ann", "/home/ann/.config/gravolith"},
        {nullptr, "", ""},
        {nullptr, nullptr, ""},
    };
    // Null arguments are printed as "(unset)" because a null char pointer cannot be streamed into
    // the failure message.
    for (const auto& c : cases)
        EXPECT_EQ(PlayerConfigFolder(c.xdgConfigHome, c.home), c.folder)
            << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
}

TEST(WorkingFolder, DataComesFromBesideTheProgramElseFromTheInstalledFolder)
{
    // The usual layout under a prefix, and Debian's for games.
    const struct
    {
        const char* programs;
        const char* installedData;
        const char* dataUnderPrefix;
    } layouts[] = {
        {"bin", "../share/gravolith", "share/gravolith"},
        {"games", "../share/games/gravolith", "share/games/gravolith"},
    };
    for (const auto& layout : layouts)
    {
        // Each layout gets its own fresh prefix, so the archive and data written for the first
        // layout cannot leak into the second.
        TempFolder prefix;
        const std::string programs = prefix / layout.programs;
        std::filesystem::create_directories(programs);
        // Nothing anywhere: the program's folder, where the missing archive will be reported.
        EXPECT_EQ(DataFolderFor(programs, layout.installedData), programs);
        // An empty data.gpk under the prefix is enough to pick the installed folder. The expected
        // result is the prefix path without "..", so "bin/../share/gravolith" must come back
        // resolved.
        prefix.Write(std::string(layout.dataUnderPrefix) + "/data.gpk", "");
        EXPECT_EQ(DataFolderFor(programs, layout.installedData), prefix / layout.dataUnderPrefix)
            << layout.programs;
        // Data beside the program wins: the build folder, a portable folder.
        prefix.Write(std::string(layout.programs) + "/data/help/index.html", "");
        // The archive under the prefix is still there at this point, so a data folder beside the
        // program takes priority over it.
        EXPECT_EQ(DataFolderFor(programs, layout.installedData), programs) << layout.programs;
    }
}

// Without a local folder, names only have their backslashes turned into slashes. With one, only a
// first component that is exactly "local" is replaced by the folder: "localized" and "data" names
// stay relative.
TEST(WorkingFolder, LocalNamesLandInTheLocalFolder)
{
    TempFolder home;
    const std::string folder = home / "config/deeper/gravolith";
    const struct
    {
        const char* localFolder;
        const char* name;
        std::string path;
    } cases[] = {
        {"", "local\\options.ini", "local/options.ini"},
        {"", "data\\sfx\\click.ogg", "data/sfx/click.ogg"},
        {folder.c_str(), "local\\options.ini", folder + "/options.ini"},
        {folder.c_str(), "local/shots/a.png", folder + "/shots/a.png"},
        {folder.c_str(), "data\\help\\index.html", "data/help/index.html"},
        {folder.c_str(), "localized\\a.ini", "localized/a.ini"},
    };
    for (const auto& c : cases)
    {
        // The local folder is global state, which is why the test sets it back to "" before it
        // ends.
        SetLocalFolder(c.localFolder);
        EXPECT_EQ(GetDiskPath(c.name), c.path) << c.name;
    }
    // Settings written there make the missing folders, private to the player, and read back.
    SetLocalFolder(folder);
    GameSettings settings;
    settings.musicVolume = 12;
    // Nothing exists yet under config/deeper, so saving has to create every missing folder on the
    // way.
    ASSERT_TRUE(SaveGameSettings(settings));
    // Masking with perms::all drops the special bits, leaving only the read, write and execute
    // bits. These must be exactly owner_all (0700).
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    GameSettings read;
    EXPECT_TRUE(LoadGameSettings(read));
    EXPECT_EQ(read.musicVolume, 12);
    SetLocalFolder("");
}
