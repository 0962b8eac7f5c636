// The libcurl transport of Downloader.

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "update/downloader.h"

namespace update {

namespace {

// What Fetch shares with the two callbacks, which get it as their user pointer. The flags record
// why WriteBody refused data, since libcurl reports both cases with the same code.
struct Transfer {
    std::FILE* file = nullptr;
    std::size_t maxBytes = 0;
    std::uint64_t bytes = 0;
    bool tooBig = false;
    bool writeFailed = false;
    std::stop_token stop;
};

// Counts what arrives, so a server that sends no length (or lies about it)
// still cannot pass the cap.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Checked before writing, so the file does not grow past the cap: with a cap of 100 and 90
    // bytes stored, a block of 16 is refused whole, while one of 10 still fits. Returning a count
    // other than n makes libcurl stop with CURLE_WRITE_ERROR.
    if (t->bytes + n > t->maxBytes) {
        t->tooBig = true;
        return 0;
    }
    if (std::fwrite(data, 1, n, t->file) != n) {
        t->writeFailed = true;
        return 0;
    }
    t->bytes += n;
    return n;
}

// libcurl calls this during the transfer, also while no data arrives, so a stop request takes
// effect at the next call. A non-zero return ends the transfer with CURLE_ABORTED_BY_CALLBACK,
// which StatusOf turns into Cancelled.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stop.stop_requested() ? 1 : 0;
}

// Frees the handle on each way out of Fetch, the early return for a file that cannot be created
// included.
struct EasyCloser {
    CURL* curl;
    ~EasyCloser() { curl_easy_cleanup(curl); }
};

DownloadStatus StatusOf(CURLcode code, const Transfer& t) {
    switch (code) {
    case CURLE_OK:
        return DownloadStatus::Done;
    case CURLE_HTTP_RETURNED_ERROR:
        return DownloadStatus::HttpError;
    // Comes from an announced length over the cap; a body that outgrows it on the way ends as a
    // write error with tooBig set.
    case CURLE_FILESIZE_EXCEEDED:
        return DownloadStatus::TooBig;
    // Covers the connect and total time limits and also the low-speed limit.
    case CURLE_OPERATION_TIMEDOUT:
        return DownloadStatus::TimedOut;
    case CURLE_ABORTED_BY_CALLBACK:
        return DownloadStatus::Cancelled;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return DownloadStatus::Refused;
    case CURLE_WRITE_ERROR:
        if (t.tooBig) {
            return DownloadStatus::TooBig;
        }
        return t.writeFailed ? DownloadStatus::FileError : DownloadStatus::Failed;
    default:
        return DownloadStatus::Failed;
    }
}

class CurlDownloader : public Downloader {
  public:
    explicit CurlDownloader(const DownloadLimits& limits) : limits_(limits) {
        // Global set-up once, before any transfer of any thread.
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }

    // Blocks the calling thread until the transfer ends. Each call has its own handle and Transfer
    // and just reads limits_.
    DownloadResult Fetch(const std::string& url, const std::string& path,
                         std::stop_token stop) override {
        DownloadResult result;
        if (!IsFetchableUrl(url, &result.reason)) {
            result.status = DownloadStatus::Refused;
            return result;
        }
        CURL* curl = curl_easy_init();
        if (!curl) {
            result.reason = "libcurl could not start a transfer";
            return result;
        }
        EasyCloser closer{curl};
        // "x": never write through a file someone else put at the name.
        Transfer t;
        t.file = std::fopen(path.c_str(), "wbx");
        // Also taken when the path already exists, so the caller must pass an unused name.
        // Returning here leaves the existing file in place, as the removal of failed downloads
        // comes later.
        if (!t.file) {
            result.status = DownloadStatus::FileError;
            result.reason = "cannot create " + path;
            return result;
        }
        t.maxBytes = limits_.maxBytes;
        t.stop = stop;

        char error[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        // Plain http passed IsFetchableUrl only for the loopback test host.
        std::string scheme = url.substr(0, 5);
        // Schemes ignore case, so "HTTP:" must count as plain too. Five characters are enough: an
        // https address gives "https", without the colon.
        for (char& c : scheme) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        const bool plain = scheme == "http:";
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, plain ? "http" : "https");
        if (plain) {
            // The loopback server is on this machine; no proxy can reach it.
            curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1");
        }
        // Applies to a plain first request too: a redirect to http fails and is reported as
        // Refused.
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits_.maxRedirects);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        // Without this an answer of 400 or above would count as success and its error page would
        // be kept as the download.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        // Keeps libcurl from using signals for time-outs, which does not go well with several
        // threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerS);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits_.lowSpeedTimeS);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(limits_.maxBytes));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
        // Progress is not called unless this is switched off.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "Velmora");
        // The version must come from the server, not from a cache on the way.
        curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

        const CURLcode code = curl_easy_perform(curl);
        // libcurl uses the list without copying it, so it may be freed only after the transfer.
        curl_slist_free_all(headers);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.httpStatus);
        // Closing writes out what stdio still buffers, so a full disk may show up just here. That
        // turns a Done into a FileError below, but leaves an earlier failure's status as it was.
        const bool closed = std::fclose(t.file) == 0;
        result.bytes = t.bytes;
        result.status = StatusOf(code, t);
        if (result.ok() && !closed) {
            result.status = DownloadStatus::FileError;
        }
        if (!result.ok()) {
            if (result.status == DownloadStatus::TooBig) {
                result.reason = "more than " + std::to_string(limits_.maxBytes) + " bytes";
            } else if (result.status == DownloadStatus::FileError) {
                result.reason = "cannot write " + path;
            } else if (result.status == DownloadStatus::HttpError) {
                // Worded as the Windows transport words it.
                result.reason = "the server answered " + std::to_string(result.httpStatus);
            } else {
                // The buffer holds the more detailed message but can stay empty, and then the
                // general text for the code is used.
                result.reason = error[0] != '\0' ? error : curl_easy_strerror(code);
            }
            // Drops the partial file, after the close because Windows does not remove an open one
            // by default. A failed removal is ignored so that the reason for the download's
            // failure stays the one reported.
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
        return result;
    }

  private:
    // A copy, so the caller's limits need not outlive the downloader.
    DownloadLimits limits_;
};

} // namespace

std::unique_ptr<Downloader> MakeCurlDownloader(const DownloadLimits& limits) {
    return std::make_unique<CurlDownloader>(limits);
}

std::unique_ptr<Downloader> MakeDownloader(const DownloadLimits& limits) {
    return MakeCurlDownloader(limits);
}

} // namespace update
