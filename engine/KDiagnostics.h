// Where every failed consistency check, missing or damaged data file and processor fault ends:
// the report with its stack trace, the error report box and the fatal message boxes.
#pragma once

#include "engine/KMessages.h"

#include <cstddef>
#include <string>

// Reports a failed check of module file (its folders are dropped) at line, then ends the
// program with exit status 1.
[[noreturn]] void ReportAssertion(const char* file, int line);

// Shows message number (8 not found, 9 corrupted, ...) filled with the values under the
// caption of message 5, then ends the program with exit status 1.
[[noreturn]] void ShowFatalError(int messageNumber, ...);

// Shows the formatted text under the caption of message 7 and returns.
void ShowFormattedMessage(const char* format, ...);

// The report box with its two buttons; the left one opens a mail to support with the report.
// Without a display the report goes to standard error. Returns when the box closes.
void ShowErrorReport(const char* text);

// Appends the chain of return addresses from (address, frame) to out, innermost first, at
// most 32 lines of "NN: module at 0xADDRESS\r\n". out holds capacity bytes with the zero.
void BuildStackTrace(const void* address, const void* frame, char* out, size_t capacity);

// The mailto link of the report, cut to 2303 characters and percent-encoded.
std::string BuildSupportMailLink(const char* report);

// Makes the text of message 2 for a fault; used by the crash filter.
std::string FormatCrashReport(unsigned code, uintptr_t param1, uintptr_t param2, const char* trace);
// The name of an exception code in the fault table, "Unknown" for any other.
const char* GetFaultName(unsigned code);

// A consistency check: the line is the check's number, the module this file's name.
#define K_ASSERT(condition, line)                                                                            \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
            ReportAssertion(__FILE__, line);                                                                 \
    } while (0)
