// The INI reader, its plain-search quirks that levels and settings rely on, and bad input.
#include "engine/KIniReader.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace
{
class KIniReaderTest : public ::testing::Test
{
protected:
    bool Load(const std::string& text)
    {
        m_folder.Write("test.ini", text);
        return m_reader.Load((m_folder / "test.ini").c_str());
    }
    std::string String(const char* section, const char* key, int capacity = 64)
    {
        std::string buffer(size_t(capacity), 'x');
        if (!m_reader.GetString(section, key, buffer.data(), capacity))
            return "<missing>";
        return buffer.c_str();
    }

    TempFolder m_folder;
    KIniReader m_reader;
};
} // namespace

TEST_F(KIniReaderTest, ReadsValuesOfCrLfLines)
{
    ASSERT_TRUE(Load("[options]\r\nfullscreen=1\r\ngamepad=\r\nmusicvol=  -42xyz\r\n"));
    EXPECT_EQ(m_reader.GetInt("options", "fullscreen", 0), 1);
    EXPECT_EQ(String("options", "fullscreen"), "1");
    EXPECT_EQ(String("options", "gamepad"), "");
    EXPECT_EQ(m_reader.GetInt("options", "gamepad", 9), 0);
    EXPECT_EQ(m_reader.GetInt("options", "musicvol", 0), -42);
}

TEST_F(KIniReaderTest, PlainSearchQuirks)
{
    ASSERT_TRUE(Load("[a]\r\nxopengl=5\r\n[b]\r\nonly=7\r\n[c]\r\nlast=tail"));
    // A key found as the tail of a longer key.
    EXPECT_EQ(m_reader.GetInt("a", "opengl", 0), 5);
    // A key missing from its section is found in a later one.
    EXPECT_EQ(m_reader.GetInt("a", "only", 0), 7);
    // But not in an earlier one.
    EXPECT_EQ(m_reader.GetInt("b", "xopengl", -1), -1);
    // The last line without CR LF runs to the end of the text.
    EXPECT_EQ(String("c", "last"), "tail");
}

TEST_F(KIniReaderTest, MissingSectionOrKeyLeavesDestinationZeroed)
{
    ASSERT_TRUE(Load("[s]\r\nk=v\r\n"));
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_FALSE(m_reader.GetString("t", "k", buffer, 8));
    EXPECT_EQ(std::string(buffer, 8), std::string(8, '\0'));
    EXPECT_FALSE(m_reader.GetString("s", "q", buffer, 8));
    EXPECT_EQ(m_reader.GetInt("s", "q", 33), 33);
    // A capacity of 1 or less returns false without touching the buffer.
    buffer[0] = 'x';
    EXPECT_FALSE(m_reader.GetString("s", "k", buffer, 1));
    EXPECT_EQ(buffer[0], 'x');
}

TEST_F(KIniReaderTest, ValueIsCutToCapacity)
{
    ASSERT_TRUE(Load("[s]\r\nname=abcdefghij\r\n"));
    EXPECT_EQ(String("s", "name", 5), "abcd");
}

TEST_F(KIniReaderTest, FailedLoadsEmptyTheReader)
{
    ASSERT_TRUE(Load("[s]\r\nk=3\r\n"));
    EXPECT_EQ(m_reader.GetInt("s", "k", 0), 3);
    // A second load replaces the text also when it fails: an empty file...
    EXPECT_FALSE(Load(""));
    EXPECT_EQ(m_reader.GetInt("s", "k", 9), 0);
    ASSERT_TRUE(Load("[s]\r\nk=3\r\n"));
    // ...or a missing one.
    EXPECT_FALSE(m_reader.Load((m_folder / "missing.ini").c_str()));
    EXPECT_EQ(m_reader.GetInt("s", "k", 9), 0);
    EXPECT_EQ(String("s", "k"), "<missing>");
}

TEST_F(KIniReaderTest, AnyBytesAreSafe)
{
    std::mt19937 random(11);
    const std::string alphabet = "[]=\r\n0123456789-+ abcs\0";
    for (int round = 0; round < 200; ++round)
    {
        std::string text(random() % 300, '\0');
        for (char& c : text)
            c = round % 2 ? char(random()) : alphabet[random() % alphabet.size()];
        if (!Load(text))
            continue;
        String("s", "a", 2 + int(random() % 40));
        m_reader.GetInt("a", "s", 0);
        m_reader.GetInt("", "", 0);
    }
    // Several megabytes, with a huge number and no line ends at all.
    std::string big(5 << 20, 'a');
    big.replace(0, 30, "[s]\r\nn=99999999999999999999");
    ASSERT_TRUE(Load(big));
    EXPECT_EQ(m_reader.GetInt("s", "n", 0), INT32_MAX);
    EXPECT_EQ(String("s", "n", 8), "9999999");
}
