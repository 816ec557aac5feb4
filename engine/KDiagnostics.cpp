// The assertion report, fatal errors, the crash filter and the support mail link.
#include "engine/KDiagnostics.h"

#include "engine/platform/PlatformCrash.h"
#include "engine/platform/PlatformDialogs.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// The trace buffer takes 32 lines of at most 62 characters, 1984 bytes, plus the zero, so the line
// limit rather than this capacity ends a full trace.
constexpr size_t kTraceSize = 2048;
// Both the assertion and crash reports are formatted into this many bytes, and the mail link is
// cut to one less.
constexpr size_t kReportSize = 2304;
constexpr size_t kMessageSize = 1024;
// BuildStackTrace stops after this many frames even when the chain goes on.
constexpr int kMaxTraceLines = 32;
constexpr size_t kMaxTraceLine = 62;
const char* const kSupportAddress = "support@gravolith.org";

// One row of the table GetFaultName searches: an exception code and the name printed beside it in
// a crash report.
struct FaultName
{
    unsigned code;
    const char* name;
};
constexpr FaultName kFaultNames[] = {
    {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0x80000003, "EXCEPTION_BREAKPOINT"},
    {0x80000004, "EXCEPTION_SINGLE_STEP"},
    {0xC0000005, "EXCEPTION_ACCESS_VIOLATION"},
    {0xC0000006, "EXCEPTION_IN_PAGE_ERROR"},
    {0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "EXCEPTION_INVALID_DISPOSITION"},
    {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {0xC000008E, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "EXCEPTION_FLT_INEXACT_RESULT"},
    {0xC0000090, "EXCEPTION_FLT_INVALID_OPERATION"},
    {0xC0000091, "EXCEPTION_FLT_OVERFLOW"},
    {0xC0000092, "EXCEPTION_FLT_STACK_CHECK"},
    {0xC0000093, "EXCEPTION_FLT_UNDERFLOW"},
    {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "EXCEPTION_INT_OVERFLOW"},
    {0xC0000096, "EXCEPTION_PRIV_INSTRUCTION"},
    {0xC00000FD, "EXCEPTION_STACK_OVERFLOW"},
};

// Addresses are 64-bit here: where the report prints an address with "%08x" it prints it whole,
// zero-padded to at least 8 digits.
constexpr const char* kTraceLineFormat = "%02d: %s at 0x%08" PRIxPTR "\r\n";

// The streams are flushed by hand because _Exit need not flush them and runs no static destructors
// or exit handlers.
[[noreturn]] void EndAfterFailure()
{
    std::fflush(stdout);
    std::fflush(stderr);
    // Ended with status 1 so that launchers and scripts see the failure.
    std::_Exit(1);
}

// The platform crash handler calls this with the fault's code, address, frame and two parameters;
// the trace starts at the faulting address, and the process ends afterwards, so the faulting code
// never resumes.
void OnFault(const platform::FaultInfo& fault)
{
    char trace[kTraceSize];
    trace[0] = '\0';
    BuildStackTrace(fault.address, fault.frame, trace, sizeof(trace));
    const std::string report = FormatCrashReport(fault.code, fault.params[0], fault.params[1], trace);
    ShowErrorReport(report.c_str());
    EndAfterFailure();
}

// Installed before the entry point runs; removed at exit.
struct CrashFilter
{
    CrashFilter() { platform::InstallCrashHandler(OnFault); }
    ~CrashFilter() { platform::RemoveCrashHandler(); }
};
// Because EndAfterFailure leaves through _Exit, this destructor runs only on a normal exit; after
// any report the handler stays installed until the process ends.
CrashFilter g_crashFilter;
} // namespace

const char* GetFaultName(unsigned code)
{
    for (const FaultName& entry : kFaultNames)
        if (entry.code == code)
            return entry.name;
    return "Unknown";
}

// Walks a frame-pointer chain: word 0 of each frame is the caller's frame and word 1 its return
// address, which become the next frame and address. The walk stops after 32 lines, at an address
// with no known module, when a line would not fit with its zero, or at a frame that is misaligned
// or not readable for two words.
void BuildStackTrace(const void* address, const void* frame, char* out, size_t capacity)
{
    if (capacity == 0)
        return;
    // Cleared first, so a walk that stops at once still leaves an empty string.
    out[0] = '\0';
    size_t used = 0;
    for (int entry = 0; entry < kMaxTraceLines; ++entry)
    {
        char module[256];
        if (!platform::FindModuleName(address, module, sizeof(module)))
            break;
        // Room for the module name plus the index, the text and a 64-bit address in hex.
        char line[sizeof(module) + 64];
        std::snprintf(line, sizeof(line), kTraceLineFormat, entry, module, uintptr_t(address));
        // kept: a long line is cut, line end included, as the report always did.
        const size_t length = std::min(std::strlen(line), kMaxTraceLine);
        // Example: a 70-character line keeps its first 62 characters and loses its line end.
        line[length] = '\0';
        // With capacity 100 and 62 bytes used, a 40-character line is dropped, so out always ends
        // in a zero.
        if (used + length >= capacity)
            break;
        // The zero is copied too; used then points at it, so the next line overwrites it.
        std::memcpy(out + used, line, length + 1);
        used += length;
        const uintptr_t link = uintptr_t(frame);
        // The frame is checked before it is read, so a broken chain ends the trace instead of
        // faulting inside the crash handler.
        if (link % sizeof(void*) != 0 || !platform::IsReadable(frame, 2 * sizeof(void*)))
            break;
        const void* const* words = static_cast<const void* const*>(frame);
        address = words[1];
        frame = words[0];
    }
}

// The crash message writes both parameters with a 32-bit "%08x"; that part is rewritten to
// pointer-width conversions so the two uintptr_t arguments are read at their full width. A message
// text without that exact part is used unchanged.
std::string FormatCrashReport(unsigned code, uintptr_t param1, uintptr_t param2, const char* trace)
{
    // The code stays a 32-bit "%08x"; only the two parameters are addresses.
    std::string fmt = GetMessageText(kMsgCrash);
    const char* params = "Parameters:\t0x%08x 0x%08x";
    const size_t at = fmt.find(params);
    if (at != std::string::npos)
        fmt.replace(at, std::strlen(params), "Parameters:\t0x%08" PRIxPTR " 0x%08" PRIxPTR);
    char report[kReportSize];
    // The message text must take its values in this order: code, fault name, the two parameters,
    // the trace.
    std::snprintf(report, sizeof(report), fmt.c_str(), code, GetFaultName(code), param1, param2, trace);
    return report;
}

// The trace starts at ReportAssertion's own address and frame, so its first line is this
// function's module, followed by the callers.
void ReportAssertion(const char* file, int line)
{
    char trace[kTraceSize];
    trace[0] = '\0';
    BuildStackTrace(reinterpret_cast<const void*>(&ReportAssertion), __builtin_frame_address(0), trace,
                    sizeof(trace));
    // Cut at the last '/' and then the last '\', so "src/engine\KFile.cpp" gives "KFile.cpp"; a
    // null file gives an empty name.
    const char* module = file ? file : "";
    if (const char* slash = std::strrchr(module, '/'))
        module = slash + 1;
    if (const char* backslash = std::strrchr(module, '\\'))
        module = backslash + 1;
    char report[kReportSize];
    std::snprintf(report, sizeof(report), GetMessageText(kMsgAssertion), module, line, trace);
    ShowErrorReport(report);
    EndAfterFailure();
}

// The message text is the format for the variable arguments, so the values passed must match its
// conversions; text over 1023 characters is cut.
void ShowFatalError(int messageNumber, ...)
{
    char text[kMessageSize];
    va_list args;
    va_start(args, messageNumber);
    std::vsnprintf(text, sizeof(text), GetMessageText(messageNumber), args);
    va_end(args);
    ShowMessage(GetMessageText(kMsgErrorCaption), text);
    EndAfterFailure();
}

void ShowFormattedMessage(const char* format, ...)
{
    char text[kMessageSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    ShowMessage(GetMessageText(kMsgProductName), text);
}

// The whole link, not only the body, is cut before encoding; each byte below 33 or above 127
// becomes %xx, so a space becomes %20 and "\r\n" becomes %0d%0a.
std::string BuildSupportMailLink(const char* report)
{
    char subject[256];
    std::snprintf(subject, sizeof(subject), "%s error report", GetMessageText(kMsgProductName));
    std::string link = std::string("mailto:") + kSupportAddress + "?subject=" + subject + "&body=" + report;
    if (link.size() > kReportSize - 1)
        link.resize(kReportSize - 1);
    std::string encoded;
    // Three bytes per input byte covers the case where every byte is escaped.
    encoded.reserve(link.size() * 3);
    for (const unsigned char c : link)
    {
        if (c < 33 || c > 127)
        {
            char hex[4];
            std::snprintf(hex, sizeof(hex), "%%%02x", c);
            encoded += hex;
        }
        else
            encoded += char(c);
    }
    return encoded;
}

// Drops the '&' that marks a button's keyboard mnemonic.
static std::string ButtonText(int number)
{
    std::string text;
    // Example: "&Quit" gives "Quit"; every '&' is dropped, a doubled one too.
    for (const char* p = GetMessageText(number); *p; ++p)
        if (*p != '&')
            text += *p;
    return text;
}

// A negative choice means the box could not be shown, so title and text go to standard error; 1 is
// the mail button, given first, and any other choice closes without mailing.
void ShowErrorReport(const char* text)
{
    const std::string email = ButtonText(kMsgEmailButton);
    const std::string quit = ButtonText(kMsgQuitButton);
    const int choice =
        platform::ShowTwoButtonBox(GetMessageText(kMsgReportTitle), text, email.c_str(), quit.c_str());
    if (choice < 0)
    {
        std::fprintf(stderr, "%s\n%s\n", GetMessageText(kMsgReportTitle), text);
        std::fflush(stderr);
        return;
    }
    if (choice == 1)
        platform::OpenUrl(BuildSupportMailLink(text).c_str());
}
