#pragma once
// CAboutDlg for Windows: the About box from template 100. It names the
// program and its version, shows the legal notice, and offers two links
// drawn in blue, the web site and the support contact; a click inside a
// link opens its page, anywhere else nothing.

#include <windows.h>

#include "settings/support_addresses.h"

// Shows the About box modally over owner. The addresses are those of the
// settings when it opens; icon may be null.
void RunAboutBox(HINSTANCE instance, HWND owner, const SupportAddresses& addresses, HICON icon);
