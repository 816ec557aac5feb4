// Plain files, archives written by GNU tar, the lookup order and every result code.
#include "engine/KFile.h"
#include "engine/KFileArchive.h"

#include "support/Process.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Reads a whole file the way the game's loaders do.
std::string ReadWhole(KFile& file)
{
    // Seek with origin 2 goes to the end, so Tell gives the length before seeking back to 0.
    // Starting the length at -1 turns a failed Tell into an empty result rather than a huge
    // allocation.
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

// One tar member: a header with the name, size and type the lookup reads, then the padded data.
std::string TarMember(const std::string& name, const std::string& data, char type = '0')
{
    // A 512-byte header: the name at offset 0, cut to 100 bytes; the size as 11 octal digits at
    // offset 124; the type flag at offset 156. No checksum or magic is filled in, yet b.tar's
    // member is still expected to open.
    std::string header(512, '\0');
    std::copy_n(name.begin(), std::min<size_t>(name.size(), 100), header.begin());
    char size[12];
    std::snprintf(size, sizeof(size), "%011o", unsigned(data.size()));
    std::copy_n(size, 11, header.begin() + 124);
    header[156] = type;
    // Pads the data to a whole block: 600 bytes get (512 - 88) % 512 = 424 zeros, making 1024,
    // while 0 or 512 bytes get none.
    return header + data + std::string((512 - data.size() % 512) % 512, '\0');
}

// Every name gives the same code from the index as from the walk, and the same bytes.
void ExpectIndexMatchesWalk(const std::string& path, const std::vector<std::string>& names)
{
    // Two separate archives, so one answers only through OpenMember and the other only through
    // OpenMemberByWalk. Neither lookup can then reuse state left by the other.
    KFileArchive indexed, walked;
    ASSERT_EQ(indexed.Open(path.c_str(), 1000), 0);
    ASSERT_EQ(walked.Open(path.c_str(), 1000), 0);
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        KFile fromIndex, fromWalk;
        const int32_t result = walked.OpenMemberByWalk(name.c_str(), &fromWalk);
        ASSERT_EQ(indexed.OpenMember(name.c_str(), &fromIndex), result);
        // The read lengths and the first 64 bytes are only compared when the member opened.
        if (result == 0)
        {
            // Reading stops at the stream's end in a damaged archive; both read the same bytes.
            int32_t endIndex = -1, endWalk = -1;
            fromIndex.Seek(2, 0);
            fromWalk.Seek(2, 0);
            EXPECT_EQ(fromIndex.Tell(&endIndex), fromWalk.Tell(&endWalk));
            EXPECT_EQ(endIndex, endWalk);
            fromIndex.Seek(0, 0);
            fromWalk.Seek(0, 0);
            char a[64] = {}, b[64] = {};
            // Both buffers start zeroed, so a short read still compares all 64 bytes equally.
            EXPECT_EQ(fromIndex.Read(a, sizeof(a)), fromWalk.Read(b, sizeof(b)));
            EXPECT_EQ(std::string(a, sizeof(a)), std::string(b, sizeof(b)));
        }
    }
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
        ASSERT_EQ(
            RunProcess("tar", {"--format=gnu", "-cf", m_folder / "data.gpk", "-C", m_folder / "src", "data"})
                .status,
            0);
        // Once registered, KFile::Open looks in data.gpk before the disk. TearDown unregisters it
        // so later tests see the disk alone.
        ASSERT_EQ(RegisterArchive((m_folder / "data.gpk").c_str()), 0);
    }
    void TearDown() override { UnregisterAllArchives(); }

    TempFolder m_folder;
};
} // namespace

TEST_F(KFileArchiveTest, FindsMembersWithBackslashesAndAnyLetterCase)
{
    KFile file;
    // The lookup turns backslashes into slashes and ignores letter case in both the folder and the
    // file name.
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
    // An absolute path that is not in the archive is opened from disk.
    ASSERT_EQ(file.Open(disk.c_str(), 1000), 0);
    EXPECT_EQ(ReadWhole(file), "second member");
}

TEST_F(KFileArchiveTest, MembersShareTheArchiveStreamOneAfterAnother)
{
    KFile first, second;
    ASSERT_EQ(first.Open("data/second.txt", 1000), 0);
    EXPECT_EQ(ReadWhole(first), "second member");
    first.Close();
    // The second member is opened after the first one is closed and must still read from its own
    // start in the shared stream.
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
    // The file is read and closed before the old working folder is restored, so a failure cannot
    // leave the process in the temporary folder.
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
    // From these calls: 100 means no file is open or one is already open; 102 is a bad mode (999)
    // or seek origin (3); 104 is not found; 106 is a zero-byte read or a read past the end. "abc"
    // gives 2 bytes, then only 1 is left for the next 2, hence 106.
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
    // A plain file is not an archive, so OpenMember on it gives 100.
    EXPECT_EQ(file.OpenMember("a.bin", &file), 100);
    file.Close();
    // A second Close on an already closed file is expected to be harmless.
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
    ASSERT_EQ(RunProcess("tar", {"--format=ustar", "-cf", folder / "good.tar", "-C", folder / "src", "data"})
                  .status,
              0);
    const std::string good = folder.Read("good.tar");

    // A hand-made header with only a name and a type. withSize writes its argument over the size
    // field at offset 124.
    std::string header(512, '\0');
    std::copy_n("data/b.txt", 10, header.begin());
    header[156] = '0';
    auto withSize = [&](const std::string& size)
    {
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
    // Open only has to succeed on the file itself; each kind of damage must then show up as a code
    // from OpenMember. A size field that cannot be read gives 104, while truncation and sizes that
    // are negative or past the end give 106.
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

    // Random damage anywhere: any code, never a crash or an endless walk, and the index answers
    // exactly what the walk answers.
    std::mt19937 random(7);
    // Holds a duplicate data/a.txt and an upper-case DATA/B.TXT, so the index must pick the same
    // duplicate as the walk and match case in the same way.
    const std::string many = TarMember("data/a.txt", std::string(600, 'a')) + TarMember("DATA/B.TXT", "b") +
                             TarMember("data/a.txt", "second a") + TarMember("data/c.txt", "c") +
                             std::string(1024, '\0');
    for (int round = 0; round < 300; ++round)
    {
        std::string bytes = round % 2 ? many : good;
        // Eight random bytes are overwritten, then the archive is cut to a random length from 0 up
        // to its full size.
        for (int hits = 0; hits < 8; ++hits)
            bytes[random() % bytes.size()] = char(random());
        bytes.resize(random() % (bytes.size() + 1));
        folder.Write("fuzz.tar", bytes);
        SCOPED_TRACE(round);
        ExpectIndexMatchesWalk(folder / "fuzz.tar",
                               {"data/a.txt", "data\\b.txt", "data/c.txt", "data/zzz.txt"});
    }
}

TEST(KFileArchive, IndexFindsWhatTheWalkFinds)
{
    TempFolder folder;
    const std::string longName(120, 'n');
    // Covers directory entries (type '5'), a name used both as a directory and as a file,
    // case-variant duplicates, an old-style type of '\0', a link (type '2'), a name stored with a
    // backslash, a 100-character name with no terminator, an empty name and an empty member.
    std::string bytes = TarMember("data/", "", '5') + TarMember("data/dir", "", '5') +
                        TarMember("data/dir", "file") + TarMember("data/Twice.txt", "first") +
                        TarMember("data/twice.TXT", "second") + TarMember("data/old.txt", "old", '\0') +
                        TarMember("data/link", "", '2') +
                        TarMember("data\\back.txt", "stored with a backslash") +
                        TarMember(longName.substr(0, 100), "hundred") + TarMember("", "nameless") +
                        TarMember("data/empty.txt", "") + std::string(1024, '\0');
    folder.Write("a.tar", bytes);
    // Among the names are the 120-character name, longer than the field, its 100- and 99-character
    // prefixes, an empty name and a 300-character name.
    ExpectIndexMatchesWalk(folder / "a.tar", {"data/dir", "DATA\\DIR", "data/twice.txt", "data/old.txt",
                                              "data/link", "data/", "data\\back.txt", "data/back.txt",
                                              longName, longName.substr(0, 100), longName.substr(0, 99), "",
                                              "data/empty.txt", "data/missing", std::string(300, 'n')});

    // Any number of lookups walk the headers once.
    KFileArchive archive;
    ASSERT_EQ(archive.Open((folder / "a.tar").c_str(), 1000), 0);
    for (int i = 0; i < 20; ++i)
    {
        KFile member;
        // Odd rounds find data/dir with code 0, even rounds miss with 104. A single walk
        // afterwards shows that misses are answered from the index too.
        EXPECT_EQ(archive.OpenMember(i % 2 ? "data/dir" : "data/missing", &member), i % 2 ? 0 : 104);
    }
    EXPECT_EQ(archive.GetIndexWalks(), 1);

    // Closed, the archive forgets its index: reopened on another file, it finds that file's members.
    archive.Close();
    KFile member;
    // Once closed, the archive answers 100 instead of using its old index.
    EXPECT_EQ(archive.OpenMember("data/dir", &member), 100);
    folder.Write("b.tar", TarMember("data/other.txt", "other") + std::string(1024, '\0'));
    ASSERT_EQ(archive.Open((folder / "b.tar").c_str(), 1000), 0);
    ASSERT_EQ(archive.OpenMember("data/other.txt", &member), 0);
    EXPECT_EQ(ReadWhole(member), "other");
}
