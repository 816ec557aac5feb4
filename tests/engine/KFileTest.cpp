// Plain files, archives written by GNU tar, the lookup order and every result code.
#include "engine/KFile.h"
#include "engine/KFileArchive.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unistd.h>

namespace
{
// Reads a whole file the way the game's loaders do.
std::string ReadWhole(KFile& file)
{
    int32_t length = -1;
    EXPECT_EQ(file.Seek(2, 0), 0);
    EXPECT_EQ(file.Tell(&length), 0);
    EXPECT_EQ(file.Seek(0, 0), 0);
    std::string bytes(size_t(std::max(length, 0)), '\0');
    if (length > 0)
    {
        EXPECT_EQ(file.Read(bytes.data(), uint32_t(length)), 0);
    }
    return bytes;
}

class KFileArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder.Write("src/data/levels/map1-1.ini", "[level]\r\nbg=1\r\n");
        m_folder.Write("src/data/empty.txt", "");
        m_folder.Write("src/data/Font.TGA", std::string(700, 'f'));
        m_folder.Write("src/data/second.txt", "second member");
        // GNU tar writes directory entries for data/ and data/levels/ too.
        ASSERT_EQ(RunProgram("tar", {"--format=gnu", "-cf", m_folder / "data.gpk", "-C", m_folder / "src", "data"}), 0);
        ASSERT_EQ(RegisterArchive((m_folder / "data.gpk").c_str()), 0);
    }
    void TearDown() override { UnregisterAllArchives(); }

    TempFolder m_folder;
};
} // namespace

TEST_F(KFileArchiveTest, FindsMembersWithBackslashesAndAnyLetterCase)
{
    KFile file;
    ASSERT_EQ(file.Open("DATA\\Levels\\MAP1-1.INI", 1000), 0);
    EXPECT_EQ(ReadWhole(file), "[level]\r\nbg=1\r\n");
    file.Close();
    ASSERT_EQ(file.Open("data\\font.tga", 1000), 0);
    EXPECT_EQ(ReadWhole(file).size(), 700u);
}

TEST_F(KFileArchiveTest, ZeroLengthMemberHasSizeZero)
{
    KFile file;
    ASSERT_EQ(file.Open("data\\empty.txt", 1000), 0);
    int32_t length = -1;
    EXPECT_EQ(file.Seek(2, 0), 0);
    EXPECT_EQ(file.Tell(&length), 0);
    EXPECT_EQ(length, 0);
}

TEST_F(KFileArchiveTest, DirectoryEntryIsSkippedAndMissingNameFallsBackToDisk)
{
    KFile file;
    // "data/levels/" is a directory entry in the archive: no member of that name.
    EXPECT_EQ(file.Open("data/levels/", 1000), 104);
    const std::string disk = m_folder / "src/data/second.txt";
    ASSERT_EQ(file.Open(disk.c_str(), 1000), 0);
    EXPECT_EQ(ReadWhole(file), "second member");
}

TEST_F(KFileArchiveTest, MembersShareTheArchiveStreamOneAfterAnother)
{
    KFile first, second;
    ASSERT_EQ(first.Open("data/second.txt", 1000), 0);
    EXPECT_EQ(ReadWhole(first), "second member");
    first.Close();
    ASSERT_EQ(second.Open("data/levels/map1-1.ini", 1000), 0);
    EXPECT_EQ(ReadWhole(second), "[level]\r\nbg=1\r\n");
}

TEST_F(KFileArchiveTest, ArchiveMemberHidesLooseFileOfTheSameName)
{
    TempFolder cwd;
    cwd.Write("data/second.txt", "loose");
    char old[4096];
    ASSERT_TRUE(getcwd(old, sizeof(old)));
    ASSERT_EQ(chdir(cwd.Path().c_str()), 0);
    KFile file;
    const int32_t result = file.Open("data\\second.txt", 1000);
    const std::string bytes = result == 0 ? ReadWhole(file) : "";
    file.Close();
    ASSERT_EQ(chdir(old), 0);
    EXPECT_EQ(bytes, "second member");
}

TEST(KFile, ResultCodes)
{
    TempFolder folder;
    folder.Write("a.bin", "abc");
    const std::string path = folder / "a.bin";
    KFile file;
    char buffer[8];
    int32_t position = 0;
    EXPECT_EQ(file.Seek(0, 0), 100);
    EXPECT_EQ(file.Tell(&position), 100);
    EXPECT_EQ(file.Read(buffer, 1), 100);
    EXPECT_EQ(file.Open(path.c_str(), 999), 102);
    EXPECT_EQ(file.Open((folder / "missing").c_str(), 1000), 104);
    ASSERT_EQ(file.Open(path.c_str(), 1000), 0);
    EXPECT_EQ(file.Open(path.c_str(), 1000), 100);
    EXPECT_EQ(file.Seek(3, 0), 102);
    EXPECT_EQ(file.Read(buffer, 0), 106);
    EXPECT_EQ(file.Read(buffer, 2), 0);
    EXPECT_EQ(file.Tell(&position), 0);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(file.Read(buffer, 2), 106);
    EXPECT_EQ(file.OpenMember("a.bin", &file), 100);
    file.Close();
    file.Close();
    KFile archive, member;
    EXPECT_EQ(member.OpenSubFile(&archive, 4), 100);
}

TEST(KFile, BackslashesBecomeSlashesOnDisk)
{
    TempFolder folder;
    folder.Write("data/sub/x.txt", "x");
    const std::string name = folder.Path() + "\\data\\sub\\x.txt";
    KFile file;
    EXPECT_EQ(file.Open(name.c_str(), 1000), 0);
}

TEST(KFileArchive, DamagedArchivesGiveCodesNotCrashes)
{
    TempFolder folder;
    folder.Write("src/data/a.txt", std::string(1000, 'a'));
    ASSERT_EQ(RunProgram("tar", {"--format=ustar", "-cf", folder / "good.tar", "-C", folder / "src", "data"}), 0);
    const std::string good = folder.Read("good.tar");

    std::string header(512, '\0');
    std::copy_n("data/b.txt", 10, header.begin());
    header[156] = '0';
    auto withSize = [&](const std::string& size) {
        std::string h = header;
        std::copy(size.begin(), size.end(), h.begin() + 124);
        return h;
    };
    struct Case
    {
        const char* name;
        std::string bytes;
        int32_t expected;
    };
    const Case cases[] = {
        {"cut short inside a header", good.substr(0, 300), 106},
        {"cut short inside the data", good.substr(0, 900), 106},
        {"no end block", good.substr(0, 512 + 1024), 106},
        {"garbage size field", withSize("zzzzzzzzzzzz") + std::string(512, '\0'), 104},
        {"negative size", withSize("-1000") + std::string(1024, '\0'), 106},
        {"huge size", withSize("77777777777") + std::string(1024, '\0'), 106},
        {"empty file", "", 106},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        folder.Write("bad.tar", c.bytes);
        KFileArchive archive;
        ASSERT_EQ(archive.Open((folder / "bad.tar").c_str(), 1000), 0);
        KFile target;
        EXPECT_EQ(archive.OpenMember("data\\zzz.txt", &target), c.expected);
    }

    // Random damage anywhere: any code, never a crash or an endless walk.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round)
    {
        std::string bytes = good;
        for (int hits = 0; hits < 8; ++hits)
            bytes[random() % bytes.size()] = char(random());
        bytes.resize(random() % (bytes.size() + 1));
        folder.Write("fuzz.tar", bytes);
        KFileArchive archive;
        ASSERT_EQ(archive.Open((folder / "fuzz.tar").c_str(), 1000), 0);
        KFile target;
        archive.OpenMember("data/a.txt", &target);
    }
}
