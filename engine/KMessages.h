// The numbered message table of the diagnostics and the message-box service.
#pragma once

// Message numbers of the table; 1 is unused.
enum MessageNumber
{
    kMsgAssertion = 0,
    kMsgCrash = 2,
    kMsgEmailButton = 3,
    kMsgQuitButton = 4,
    kMsgErrorCaption = 5,
    kMsgReportTitle = 6,
    kMsgProductName = 7,
    kMsgNotFound = 8,
    kMsgCorrupted = 9,
};

// The text of a message number, or "" for a number outside the table.
const char* GetMessageText(int number);

// A modal message box with an OK button. Where no box can be shown (no display, dialogs off)
// the caption and text go to standard error instead.
void ShowMessage(const char* caption, const char* text);
