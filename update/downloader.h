#pragma once
// Fetching one address into one file, behind an interface so each system can
// bring its own transport (libcurl on Linux, WinHTTP on Windows). Every transport keeps the same
// rules: https only (plain http only to 127.0.0.1, for local test servers),
// the peer's certificate and host name verified, few redirects and only to
// https, a size cap, and time limits, so a bad or slow server costs a log
// line and never a hung or filled-up program.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>

namespace update {

struct DownloadLimits {
    // Above the largest data file any reader accepts (questions.txt: 8 MiB).
    std::size_t maxBytes = 16u << 20;
    long connectTimeoutMs = 15000;
    // A transfer slower than lowSpeedBytesPerS for lowSpeedTimeS seconds is
    // given up as stalled.
    long lowSpeedBytesPerS = 64;
    long lowSpeedTimeS = 30;
    // The longest a whole transfer may take.
    long totalTimeoutMs = 300000;
    long maxRedirects = 3;
};

enum class DownloadStatus {
    Done = 1,
    Refused,   // the address is not one we fetch (scheme, host, malformed)
    HttpError, // the server answered with an error status
    TooBig,    // the body passed maxBytes
    TimedOut,  // connect, stall or total time limit
    Cancelled, // the caller asked to stop
    FileError, // the target file could not be written
    Failed,    // any other transfer failure: name lookup, TLS, a cut-off body
};

struct DownloadResult {
    DownloadStatus status = DownloadStatus::Failed;
    // What went wrong, for the log; empty when Done.
    std::string reason;
    // The HTTP status of the last answer, 0 when there was none.
    long httpStatus = 0;
    std::uint64_t bytes = 0;
    bool ok() const { return status == DownloadStatus::Done; }
};

class Downloader {
  public:
    virtual ~Downloader() = default;
    // Fetches url into path, creating the file, which must not exist yet (a
    // fresh temporary name). On any failure the partial file is removed.
    // Blocks until done; stop cancels a transfer at its next progress check.
    virtual DownloadResult Fetch(const std::string& url, const std::string& path,
                                 std::stop_token stop) = 0;
};

// The libcurl transport with these limits (not on Windows).
std::unique_ptr<Downloader> MakeCurlDownloader(const DownloadLimits& limits = {});

// The WinHTTP transport with these limits (Windows only).
std::unique_ptr<Downloader> MakeWinHttpDownloader(const DownloadLimits& limits = {});

// This system's own transport with these limits: WinHTTP on Windows, libcurl
// elsewhere.
std::unique_ptr<Downloader> MakeDownloader(const DownloadLimits& limits = {});

// Whether url may be fetched: an https address, or http to 127.0.0.1.
// Otherwise false, with the reason in *why when it is not null.
bool IsFetchableUrl(const std::string& url, std::string* why);

} // namespace update
