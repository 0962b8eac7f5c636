#pragma once
// Which addresses the program hands to the browser: web pages only, so that
// no setting can make it open a local file or start another program.

#include <string_view>

// True for "http://" or "https://" (the scheme in any case) followed by a
// host, with no blank and no control character anywhere. Anything else,
// the empty address included, is false.
bool IsWebAddress(std::string_view address);
