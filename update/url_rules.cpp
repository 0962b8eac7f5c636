/*
 * Decides whether an address may be downloaded from: it cuts the scheme and host out of the text
 * itself and gives the reason for a refusal through Say, which accepts a null why.
 */
#include <algorithm>
#include <cctype>

#include "update/downloader.h"

namespace update {

namespace {

// A loopback address only; a name could be pointed anywhere.
constexpr const char* kPlainHttpHost = "127.0.0.1";

void Say(std::string* why, std::string text) {
    if (why) {
        *why = std::move(text);
    }
}

} // namespace

bool IsFetchableUrl(const std::string& url, std::string* why) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) {
        Say(why, "not an address: " + url);
        return false;
    }
    std::string scheme = url.substr(0, schemeEnd);
    // Schemes are case-insensitive, so HTTPS passes too. tolower needs the unsigned char, as other
    // negative values are undefined.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::size_t hostStart = schemeEnd + 3;
    const std::size_t authorityEnd = url.find_first_of("/?#", hostStart);
    const std::string authority =
        url.substr(hostStart, authorityEnd == std::string::npos ? std::string::npos
                                                                : authorityEnd - hostStart);
    // "user@host" hides the real host from a reader of the setting.
    if (authority.empty() || authority.find('@') != std::string::npos) {
        Say(why, "no plain host in " + url);
        return false;
    }
    if (scheme == "https") {
        return true;
    }
    if (scheme == "http" && authority.substr(0, authority.find(':')) == kPlainHttpHost) {
        return true;
    }
    Say(why, "only https addresses are fetched, not " + url);
    return false;
}

} // namespace update
