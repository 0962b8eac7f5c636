#pragma once
// The Windows program's ways out: web pages handed to the browser (http and
// https only, so no setting can start a program or open a file), the bundled
// manual, and the "Send Bug Report" window, which shows the report for the
// user to copy or save and sends nothing.

#include <windows.h>

#include <string>

#include "play/bug_report.h"
#include "settings/support_addresses.h"

// The title the play loop looks for while it decides whether to pause.
inline constexpr const char* kBugReportTitle = "Send Bug Report";

// The maker's addresses as the settings file has them now.
SupportAddresses LoadAddresses(const std::string& iniPath);

// Opens address in the default browser when it is an http or https
// address; anything else, the empty address included, is refused with a log
// line naming what it was for. False when refused or when no program took it.
bool OpenWebAddress(const std::string& address, const std::string& what);

// Opens one of the program's own files (the manual) with the program the
// system has for it. False, with a log line, when none took it.
bool OpenLocalDocument(const std::string& path);

// Shows the bug report window (modeless, owned by owner) with the facts.
// Null, with a log line, when the window could not be made.
HWND ShowBugReport(HINSTANCE instance, HWND owner, play::BugReportFacts facts);
