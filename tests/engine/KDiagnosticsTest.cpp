// The reports: assertion and crash texts, the stack trace, fatal messages and the mail link.
#include "engine/KDiagnostics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>

namespace
{
// Counts CRLF pairs, so a last line with no CRLF after it is not counted. The search resumes two
// characters after each match.
int CountLines(const std::string& text)
{
    int lines = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++lines;
    return lines;
}

// Recurses depth times and then builds a trace starting from its own frame. noinline keeps each
// level a real stack frame, so a depth of 40 gives more frames than the trace keeps.
__attribute__((noinline)) int TraceAtDepth(int depth, std::string& out)
{
    if (depth == 0)
    {
        char trace[2048];
        // The function's own address and its frame address are the starting point the trace walks
        // up from.
        BuildStackTrace(reinterpret_cast<const void*>(&TraceAtDepth), __builtin_frame_address(0), trace,
                        sizeof(trace));
        out = trace;
        return 0;
    }
    // Reading the volatile after the call keeps the recursion from being folded into a loop.
    volatile int kept = depth;
    const int below = TraceAtDepth(depth - 1, out);
    return below + kept;
}

__attribute__((noinline)) void WriteToBadAddress()
{
    // Writing through the volatile value 0x10 stops the store from being worked out at compile
    // time. The crash report then shows 1 and 0x10 as the fault's parameters.
    volatile uintptr_t bad = 0x10;
    *reinterpret_cast<volatile int*>(bad) = 1;
}

// The quotient is stored in a volatile global so the division cannot be dropped as unused.
volatile int g_quotient = 0;

// no_sanitize("undefined") keeps the undefined-behaviour sanitizer from reporting the division
// first, so the real trap reaches the game's handler. The volatile operands keep it from being
// computed at compile time.
__attribute__((noinline, no_sanitize("undefined"))) void DivideByZero()
{
    volatile int zero = 0;
    volatile int one = 1;
    g_quotient = one / zero;
}
} // namespace

TEST(Diagnostics, DeepStackGivesThirtyTwoNumberedTraceLines)
{
    std::string trace;
    TraceAtDepth(40, trace);
    // Forty levels exceed the limit: exactly 32 lines, numbered 00 to 31, each naming the test
    // binary and an address of 8 to 16 hex digits.
    EXPECT_EQ(CountLines(trace), 32);
    EXPECT_EQ(trace.substr(0, 4), "00: ");
    EXPECT_NE(trace.find("\r\n31: test_engine at 0x"), std::string::npos);
    EXPECT_TRUE(std::regex_search(trace, std::regex("^00: test_engine at 0x[0-9a-f]{8,16}\r\n")));
}

TEST(Diagnostics, AddressOutsideEveryModuleEndsTheTrace)
{
    char trace[64] = "x";
    // Address 8 lies in no loaded module, so the trace stops at once and the buffer's "x" is
    // overwritten with an empty string.
    BuildStackTrace(reinterpret_cast<const void*>(uintptr_t(8)), nullptr, trace, sizeof(trace));
    EXPECT_STREQ(trace, "");
}

TEST(Diagnostics, CrashReportNamesTheFaultAndItsParameters)
{
    EXPECT_EQ(
        FormatCrashReport(0xC0000005, 1, 0x10, "00: x at 0x00001234\r\n"),
        "Gravolith version 1.0 terminated due to an internal error.\r\nPlease contact support with this "
        "information.\r\n\r\nException:\t0xc0000005 (EXCEPTION_ACCESS_VIOLATION)\r\nParameters:\t0x00000001 "
        "0x00000010\r\n\r\nStack trace:\r\n00: x at 0x00001234\r\n");
    const std::string division = FormatCrashReport(0xC0000094, 0, 0, "");
    EXPECT_NE(
        division.find(
            "Exception:\t0xc0000094 (EXCEPTION_INT_DIVIDE_BY_ZERO)\r\nParameters:\t0x00000000 0x00000000"),
        std::string::npos);
    // A code with no known name is still reported, as "(Unknown)".
    EXPECT_NE(FormatCrashReport(0x12345678, 0, 0, "").find("(Unknown)"), std::string::npos);
    EXPECT_STREQ(GetFaultName(0xC00000FD), "EXCEPTION_STACK_OVERFLOW");
}

TEST(Diagnostics, MailLinkEncodesControlAndHighBytesOnly)
{
    // Tab, CR, LF, space and the byte 0xE9 become lowercase %xx. Letters, digits and ':' pass
    // through unchanged.
    const std::string link = BuildSupportMailLink("Line:\t93\r\nx y\xE9:");
    EXPECT_EQ(
        link,
        "mailto:support@gravolith.org?subject=Gravolith%20error%20report&body=Line:%0993%0d%0ax%20y%e9:");
    // The link is cut to 2303 characters before it is encoded: the subject's two blanks grow by 4.
    const std::string longLink = BuildSupportMailLink(std::string(5000, 'a').c_str());
    // The 'a's need no encoding, so only the subject's two %20 escapes lengthen the result.
    EXPECT_EQ(longLink.size(), 2303u + 4u);
}

using DiagnosticsDeathTest = ::testing::Test;

TEST_F(DiagnosticsDeathTest, FatalErrorShowsTheMessageAndEndsWithStatusOne)
{
    // The threadsafe style runs the death test in a freshly started copy of the test binary, so
    // the crash handler sees a clean process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ShowFatalError(kMsgNotFound, "menulogo.tga"), ::testing::ExitedWithCode(1),
                "Gravolith error: menulogo.tga not found.\nPlease re-install Gravolith and try again.");
    EXPECT_EXIT(ShowFatalError(kMsgCorrupted, "map1-1.mapd"), ::testing::ExitedWithCode(1),
                "map1-1.mapd is corrupted\nPlease re-install Gravolith and try again.");
}

TEST_F(DiagnosticsDeathTest, AssertionReportNamesModuleAndLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Only the file name of the module path is reported. The expected text runs through "Stack
    // trace:" to a first line numbered 00.
    EXPECT_EXIT(
        ReportAssertion("/some/folder/GLevel.cpp", 417), ::testing::ExitedWithCode(1),
        "Gravolith error report\nAssertion failed in Gravolith version 1.0.\r\n.*Module:\tGLevel.cpp\r\n"
        "Line:\t417\r\n\r\nStack trace:\r\n00: test_engine at 0x");
}

TEST_F(DiagnosticsDeathTest, RealAccessViolationIsReportedWithATrace)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The parentheses are escaped because the expected text is a regular expression. At least two
    // trace lines must follow.
    EXPECT_EXIT(
        WriteToBadAddress(), ::testing::ExitedWithCode(1),
        "Exception:\t0xc0000005 \\(EXCEPTION_ACCESS_VIOLATION\\)\r\nParameters:\t0x00000001 0x00000010\r\n"
        "\r\nStack trace:\r\n00: test_engine at 0x[0-9a-f]+\r\n01: test_engine at 0x[0-9a-f]+\r\n");
}

TEST_F(DiagnosticsDeathTest, RealDivisionByZeroIsReported)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        DivideByZero(), ::testing::ExitedWithCode(1),
        "Exception:\t0xc0000094 \\(EXCEPTION_INT_DIVIDE_BY_ZERO\\)\r\nParameters:\t0x00000000 0x00000000");
}
