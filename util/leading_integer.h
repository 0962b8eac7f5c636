#pragma once
// The leading decimal integer of a text, read the way C's atoi reads it but
// without its undefined behaviour: values beyond int saturate.

#include <string_view>

// Skips leading blanks, takes an optional sign and the digits after it; 0 when
// there are no digits.
int LeadingInt(std::string_view text);
