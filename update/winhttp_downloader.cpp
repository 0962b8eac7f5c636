// The WinHTTP transport of Downloader: the same rules as the libcurl one,
// with redirects followed by hand so each hop can be checked before it is
// asked.

#include <windows.h>
#include <winhttp.h>
#include <winsock2.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "update/downloader.h"
#include "util/stop_wait.h"
#include "util/windows_text.h"

namespace update {

namespace {

using Clock = std::chrono::steady_clock;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

// A WinHTTP handle another thread may close to cancel a call blocked on it:
// the value is swapped out atomically, so it is closed exactly once.
class NetHandle {
  public:
    // Takes ownership of the handle. A null handle is accepted, so callers wrap a WinHTTP call's
    // result first and test get() afterwards.
    explicit NetHandle(HINTERNET handle) : handle_(handle) {}
    ~NetHandle() { Close(); }
    NetHandle(const NetHandle&) = delete;
    NetHandle& operator=(const NetHandle&) = delete;

    // Returns a plain copy of the value. Another thread may close the handle after it is read; a
    // call made with it then fails, and FailCall works out the cause.
    HINTERNET get() const { return handle_.load(); }
    void Close() {
        if (HINTERNET h = handle_.exchange(nullptr)) {
            WinHttpCloseHandle(h);
        }
    }

  private:
    std::atomic<HINTERNET> handle_;
};

// Closes a request on a stop and at the deadline, whatever the system makes
// of the timeouts: closing wakes a call blocked on it. Done when it goes.
class Watchdog {
  public:
    // The request is captured by reference, so it must outlive the watchdog. The stop token and
    // deadline are copied. The thread closes the request when its wait ends without done_ being
    // set.
    Watchdog(NetHandle& request, const std::stop_token& stop, Clock::time_point deadline)
        : thread_([this, &request, stop, deadline] {
              std::unique_lock lock(mutex_);
              if (!util::WaitUnlessStopped(wake_, lock, stop, deadline, [this] { return done_; })) {
                  request.Close();
              }
          }) {}
    ~Watchdog() {
        {
            // done_ changes under the mutex, so the waiting thread cannot test it, find it false
            // and then miss the notification. Joining afterwards means the thread no longer
            // touches the request once the destructor returns.
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_; // last: it starts once the rest is made
};

// Owns one file handle. INVALID_HANDLE_VALUE, not null, marks an empty one, because that is what
// CreateFileW returns on failure.
class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool Write(const char* data, std::size_t size) {
        // WriteFile may take fewer bytes than asked, so the loop moves on by what was written. A
        // success that wrote nothing counts as a failure, as the loop would otherwise spin
        // forever.
        while (size > 0) {
            DWORD written = 0;
            if (!WriteFile(handle_, data, static_cast<DWORD>(size), &written, nullptr) ||
                written == 0) {
                return false;
            }
            data += written;
            size -= written;
        }
        return true;
    }
    // Reports whether the system accepted the close, which the destructor cannot do. The handle is
    // forgotten either way, so a second call does nothing and returns true.
    bool Close() {
        if (!valid()) {
            return true;
        }
        const bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

  private:
    HANDLE handle_;
};

std::string ErrorText(DWORD code) {
    switch (code) {
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
        return "the server's name could not be resolved";
    case ERROR_WINHTTP_CANNOT_CONNECT:
        return "could not connect to the server";
    case ERROR_WINHTTP_CONNECTION_ERROR:
        return "the connection was lost";
    case ERROR_WINHTTP_TIMEOUT:
        return "timed out";
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
    case ERROR_WINHTTP_SECURE_INVALID_CERT:
    case ERROR_WINHTTP_SECURE_CERT_REVOKED:
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
        // Several codes share this sentence, so the number is kept to tell an expired certificate
        // from, say, a wrong host name.
        return "the server's certificate could not be verified (WinHTTP error " +
               std::to_string(code) + ")";
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
        return "the server's answer was not HTTP";
    default:
        return "WinHTTP error " + std::to_string(code);
    }
}

// The parts of an address WinHTTP asks for separately.
struct Target {
    bool secure = false;
    bool loopback = false;
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring pathAndQuery;
};

bool Crack(const std::string& url, Target* target) {
    const std::wstring wide = WidenUtf8(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // A length of -1 with a null pointer asks WinHttpCrackUrl to point into the given text instead
    // of copying. The pieces are therefore not null-terminated: they must be copied by their
    // lengths while wide is alive.
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts) ||
        parts.dwHostNameLength == 0) {
        return false;
    }
    target->secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    target->host.assign(parts.lpszHostName, parts.dwHostNameLength);
    target->port = parts.nPort;
    target->pathAndQuery.assign(parts.lpszUrlPath ? parts.lpszUrlPath : L"", parts.dwUrlPathLength);
    if (parts.lpszExtraInfo) {
        // A fragment is the reader's business, never sent.
        std::wstring extra(parts.lpszExtraInfo, parts.dwExtraInfoLength);
        // Without a '#', find returns npos and substr keeps the whole text.
        extra = extra.substr(0, extra.find(L'#'));
        target->pathAndQuery += extra;
    }
    if (target->pathAndQuery.empty()) {
        target->pathAndQuery = L"/";
    }
    // An exact match on the literal address. A name such as "localhost" does not count, and its
    // requests keep the session's proxy settings.
    target->loopback = target->host == L"127.0.0.1";
    return true;
}

// Where a Location header points, seen from the address that sent it.
std::string Resolve(const std::string& from, const std::string& location) {
    if (location.find("://") != std::string::npos) {
        return location;
    }
    const std::size_t schemeEnd = from.find("://");
    const std::size_t pathStart = from.find('/', schemeEnd + 3);
    const std::string origin = from.substr(0, pathStart);
    // This must be tested before the single '/', which would also match and would glue the new
    // host onto the old origin as a path.
    if (location.rfind("//", 0) == 0) {
        return from.substr(0, schemeEnd + 1) + location;
    }
    if (location.rfind('/', 0) == 0) {
        return origin + location;
    }
    std::string folder = pathStart == std::string::npos ? "/" : from.substr(pathStart);
    // The query goes first, so a '/' inside it is not mistaken for the end of the folder:
    // "/x/y?p=a/b" becomes "/x/y", then "/x/".
    folder = folder.substr(0, folder.find_first_of("?#"));
    folder = folder.substr(0, folder.rfind('/') + 1);
    return origin + folder + location;
}

// Reads a header as a 32-bit number. When the header is missing or not a number it returns false
// and leaves *value alone.
bool QueryNumber(HINTERNET request, DWORD what, std::uint64_t* value) {
    DWORD number = 0;
    DWORD size = sizeof number;
    if (!WinHttpQueryHeaders(request, what | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &number, &size,
                             WINHTTP_NO_HEADER_INDEX)) {
        return false;
    }
    *value = number;
    return true;
}

bool QueryText(HINTERNET request, DWORD what, std::string* value) {
    DWORD size = 0;
    // This first call is expected to fail: with no buffer it just reports the bytes needed,
    // terminator included. Any other error, such as a missing header, means there is no text to
    // return.
    WinHttpQueryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                        &size, WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) {
        return false;
    }
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size,
                             WINHTTP_NO_HEADER_INDEX)) {
        return false;
    }
    // On success size holds the bytes without the terminator. For "/a.zip" the first call asks for
    // 14 bytes, or 7 characters, and this cuts the text to 6.
    text.resize(size / sizeof(wchar_t));
    *value = NarrowUtf16(text);
    return true;
}

// The codes that send a GET on to a Location. Others in the 300s, such as 304, are not followed.
bool IsRedirect(std::uint64_t status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Fetch owns the output file, Transfer walks the redirects, Ask gets one answer's head and
// ReadBody stores the last body. The private steps report through *result. What a fetch changes
// lives in locals, so calls on one object share nothing but the constant limits.
class WinHttpDownloader : public Downloader {
  public:
    explicit WinHttpDownloader(const DownloadLimits& limits) : limits_(limits) {}

    DownloadResult Fetch(const std::string& url, const std::string& path,
                         std::stop_token stop) override {
        DownloadResult result;
        // The address is checked before the file is created, so a refused one leaves nothing on
        // disk.
        if (!IsFetchableUrl(url, &result.reason)) {
            result.status = DownloadStatus::Refused;
            return result;
        }
        const std::wstring widePath = WidenUtf8(path);
        // CREATE_NEW: never write through a file someone else put at the name.
        FileHandle file(CreateFileW(widePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        // Returns without deleting: the name may belong to a file that was there before this call.
        if (!file.valid()) {
            result.status = DownloadStatus::FileError;
            result.reason = "cannot create " + path;
            return result;
        }
        Transfer(url, file, stop, &result);
        // Closed by hand for two reasons: a close error must turn a finished download into a
        // failure, and the file was opened without sharing, so it could not be deleted while open.
        // An earlier failure keeps its own reason.
        const bool closed = file.Close();
        if (result.ok() && !closed) {
            result.status = DownloadStatus::FileError;
            result.reason = "cannot write " + path;
        }
        if (!result.ok()) {
            DeleteFileW(widePath.c_str());
        }
        return result;
    }

  private:
    void Fail(DownloadResult* result, DownloadStatus status, std::string reason) const {
        result->status = status;
        result->reason = std::move(reason);
    }

    // A failed WinHTTP call, read in the light of a stop or the clock.
    void FailCall(DownloadResult* result, const std::stop_token& stop, Clock::time_point deadline,
                  const char* what) const {
        // Read first, since a later system call could overwrite the thread's last error.
        const DWORD code = GetLastError();
        // When the watchdog closes the request, the blocked call fails with a code that says
        // nothing of the cause. So the stop and the clock are consulted before the code is
        // trusted, with the stop winning if both apply.
        if (stop.stop_requested()) {
            Fail(result, DownloadStatus::Cancelled, "cancelled");
        } else if (code == ERROR_WINHTTP_TIMEOUT || code == WSAETIMEDOUT ||
                   Clock::now() >= deadline) {
            Fail(result, DownloadStatus::TimedOut,
                 Clock::now() >= deadline
                     ? "took longer than " + std::to_string(limits_.totalTimeoutMs) + " ms"
                     : std::string(what) + " timed out");
        } else {
            Fail(result, DownloadStatus::Failed, std::string(what) + ": " + ErrorText(code));
        }
    }

    // Milliseconds left before the deadline, at most capMs and at least 1.
    static int LeftMs(Clock::time_point deadline, long capMs) {
        // The floor of 1 matters because WinHTTP takes a timeout of 0 as no limit. With 5000 ms
        // left and a cap of 30000 it gives 5000; past the deadline it gives 1. Raising capMs to at
        // least 1 keeps the bounds in the order std::clamp requires.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return static_cast<int>(std::clamp<long long>(left, 1, std::max(capMs, 1L)));
    }

    void Transfer(const std::string& firstUrl, FileHandle& file, const std::stop_token& stop,
                  DownloadResult* result) const {
        // One deadline covers the whole fetch, all redirects included; a new hop does not get
        // fresh time.
        const Clock::time_point deadline =
            Clock::now() + std::chrono::milliseconds(limits_.totalTimeoutMs);
        NetHandle session(WinHttpOpen(L"Velmora", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                      WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
        if (!session.get()) {
            Fail(result, DownloadStatus::Failed,
                 "WinHTTP could not start: " + ErrorText(GetLastError()));
            return;
        }
        // TLS 1.2 and later; a system without 1.3 keeps 1.2.
        DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
        if (!WinHttpSetOption(session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols,
                              sizeof protocols)) {
            protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
            WinHttpSetOption(session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols,
                             sizeof protocols);
        }

        std::string url = firstUrl;
        // Each turn makes one request with its own connection, request and watchdog, all released
        // before the next hop. The session is shared by every hop.
        for (long redirects = 0;; ++redirects) {
            Target target;
            if (!Crack(url, &target)) {
                Fail(result, DownloadStatus::Refused, "not an address: " + url);
                return;
            }
            // WinHttpConnect just records the host and port. The network is first used when the
            // request is sent, by which time the watchdog is running.
            NetHandle connection(
                WinHttpConnect(session.get(), target.host.c_str(), target.port, 0));
            if (!connection.get()) {
                FailCall(result, stop, deadline, "connect");
                return;
            }
            NetHandle request(WinHttpOpenRequest(
                connection.get(), L"GET", target.pathAndQuery.c_str(), nullptr, WINHTTP_NO_REFERER,
                WINHTTP_DEFAULT_ACCEPT_TYPES, target.secure ? WINHTTP_FLAG_SECURE : 0));
            if (!request.get()) {
                FailCall(result, stop, deadline, "request");
                return;
            }
            // Declared after the request so that it is destroyed first: its thread is joined
            // before the handle it refers to goes away.
            const Watchdog watchdog(request, stop, deadline);
            const std::uint64_t status = Ask(request.get(), target, stop, deadline, result);
            // Ask has already put the reason in *result.
            if (status == 0) {
                return;
            }
            // Overwritten on each hop, so the caller sees the status of the last answer received.
            result->httpStatus = static_cast<long>(status);
            std::string location;
            if (IsRedirect(status) && QueryText(request.get(), WINHTTP_QUERY_LOCATION, &location)) {
                // redirects counts those already followed. With a limit of 3, the answers at 0, 1
                // and 2 are followed and a fourth redirect fails, after four requests in all.
                if (redirects >= limits_.maxRedirects) {
                    Fail(result, DownloadStatus::Failed,
                         "more than " + std::to_string(limits_.maxRedirects) + " redirects");
                    return;
                }
                const std::string next = Resolve(url, location);
                // Checked on the resolved address, so a relative Location is judged by the scheme
                // it inherits. Even a first address that was not https can lead on to https alone.
                if (Lower(next.substr(0, 8)) != "https://" || !IsFetchableUrl(next, nullptr)) {
                    Fail(result, DownloadStatus::Refused,
                         "a redirect away from https is not followed: " + next);
                    return;
                }
                url = next;
                continue;
            }
            if (status >= 400) {
                Fail(result, DownloadStatus::HttpError,
                     "the server answered " + std::to_string(status));
                return;
            }
            ReadBody(request.get(), file, stop, deadline, result);
            return;
        }
    }

    // Sends the request and waits for the answer's head: its HTTP status,
    // or 0 with *result telling why there is none.
    std::uint64_t Ask(HINTERNET request, const Target& target, const std::stop_token& stop,
                      Clock::time_point deadline, DownloadResult* result) const {
        // Redirects are followed by hand, after their target is checked.
        DWORD feature = WINHTTP_DISABLE_REDIRECTS;
        // This and the settings below belong to the request and must be in place before it is
        // sent.
        WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &feature, sizeof feature);
        if (target.loopback) {
            // The loopback server is on this machine; no proxy can reach it.
            WINHTTP_PROXY_INFO direct{};
            direct.dwAccessType = WINHTTP_ACCESS_TYPE_NO_PROXY;
            WinHttpSetOption(request, WINHTTP_OPTION_PROXY, &direct, sizeof direct);
        }
        const long stallMs = limits_.lowSpeedTimeS * 1000;
        const int connectMs = LeftMs(deadline, limits_.connectTimeoutMs);
        const int waitMs = LeftMs(deadline, stallMs);
        // The four values are for resolving, connecting, sending and receiving. Each is cut to the
        // time left, so a late hop gets shorter waits than the first.
        WinHttpSetTimeouts(request, connectMs, connectMs, waitMs, waitMs);
        DWORD headMs = static_cast<DWORD>(waitMs);
        // The wait for the answer's head has a separate timeout in WinHTTP, so it is set as well.
        WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headMs, sizeof headMs);
        // The version must come from the server, not from a cache on the way.
        const wchar_t* headers = L"Cache-Control: no-cache\r\nPragma: no-cache\r\n";
        // A header length of -1 tells WinHTTP to measure the null-terminated text itself.
        if (!WinHttpSendRequest(request, headers, static_cast<DWORD>(-1L), WINHTTP_NO_REQUEST_DATA,
                                0, 0, 0)) {
            FailCall(result, stop, deadline, "sending the request");
            return 0;
        }
        if (!WinHttpReceiveResponse(request, nullptr)) {
            FailCall(result, stop, deadline, "waiting for the answer");
            return 0;
        }
        std::uint64_t status = 0;
        // A status of 0 is treated as missing because 0 is this method's own sign of failure.
        if (!QueryNumber(request, WINHTTP_QUERY_STATUS_CODE, &status) || status == 0) {
            Fail(result, DownloadStatus::Failed, "the answer had no HTTP status");
            return 0;
        }
        return status;
    }

    // Copies the body to the file in pieces, checking the stop, deadline, speed and size as it
    // goes. *result becomes Done at the very end, so each early return must set a failure first.
    void ReadBody(HINTERNET request, FileHandle& file, const std::stop_token& stop,
                  Clock::time_point deadline, DownloadResult* result) const {
        const std::string tooBig = "more than " + std::to_string(limits_.maxBytes) + " bytes";
        std::uint64_t promised = 0;
        const bool hasLength = QueryNumber(request, WINHTTP_QUERY_CONTENT_LENGTH, &promised);
        // An honest length over the cap is refused before a byte is written.
        if (hasLength && promised > limits_.maxBytes) {
            Fail(result, DownloadStatus::TooBig, tooBig);
            return;
        }
        // Counted as it arrives, so a server that sends no length (or lies
        // about it) still cannot pass the cap.
        const long stallMs = limits_.lowSpeedTimeS * 1000;
        // The bytes one window must bring: 100 bytes a second over 30 s makes 3000. Negative
        // limits count as 0, and a window of 0 bytes can never be too slow.
        const std::uint64_t windowBytes =
            static_cast<std::uint64_t>(std::max(limits_.lowSpeedBytesPerS, 0L)) *
            static_cast<std::uint64_t>(std::max(limits_.lowSpeedTimeS, 0L));
        Clock::time_point windowStart = Clock::now();
        std::uint64_t windowStartBytes = 0;
        char buffer[64 * 1024];
        for (;;) {
            if (stop.stop_requested()) {
                Fail(result, DownloadStatus::Cancelled, "cancelled");
                return;
            }
            const Clock::time_point now = Clock::now();
            if (now >= deadline) {
                Fail(result, DownloadStatus::TimedOut,
                     "took longer than " + std::to_string(limits_.totalTimeoutMs) + " ms");
                return;
            }
            // Speed is judged over back-to-back windows, not a sliding one. A window that passes
            // starts the next from the current time and byte count, so an early burst cannot make
            // up for a later stall.
            if (now - windowStart >= std::chrono::milliseconds(stallMs)) {
                if (result->bytes - windowStartBytes < windowBytes) {
                    Fail(result, DownloadStatus::TimedOut,
                         "slower than " + std::to_string(limits_.lowSpeedBytesPerS) +
                             " bytes a second for " + std::to_string(limits_.lowSpeedTimeS) + " s");
                    return;
                }
                windowStart = now;
                windowStartBytes = result->bytes;
            }
            // Set again before each read, because the time left shrinks: a read near the deadline
            // may wait less than a full stall period.
            DWORD receiveMs = static_cast<DWORD>(LeftMs(deadline, stallMs));
            WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_TIMEOUT, &receiveMs, sizeof receiveMs);
            DWORD got = 0;
            if (!WinHttpReadData(request, buffer, sizeof buffer, &got)) {
                FailCall(result, stop, deadline, "reading the body");
                return;
            }
            // A successful read of 0 bytes is how WinHTTP marks the end of the body.
            if (got == 0) {
                break;
            }
            // Tested before the write, so the file does not grow past the cap. A body of exactly
            // maxBytes is allowed.
            if (result->bytes + got > limits_.maxBytes) {
                Fail(result, DownloadStatus::TooBig, tooBig);
                return;
            }
            if (!file.Write(buffer, got)) {
                Fail(result, DownloadStatus::FileError, "cannot write the downloaded file");
                return;
            }
            result->bytes += got;
        }
        // The end of the data alone does not prove the body is whole: a connection cut early would
        // otherwise leave a shortened file reported as done. Without a length there is nothing to
        // compare.
        if (hasLength && result->bytes < promised) {
            Fail(result, DownloadStatus::Failed,
                 "the body ended after " + std::to_string(result->bytes) + " of " +
                     std::to_string(promised) + " bytes");
            return;
        }
        result->status = DownloadStatus::Done;
        result->reason.clear();
    }

    // A copy, so the caller's limits may change or go away after construction.
    DownloadLimits limits_;
};

} // namespace

std::unique_ptr<Downloader> MakeWinHttpDownloader(const DownloadLimits& limits) {
    return std::make_unique<WinHttpDownloader>(limits);
}

// Callers that do not name a transport get the WinHTTP one here.
std::unique_ptr<Downloader> MakeDownloader(const DownloadLimits& limits) {
    return MakeWinHttpDownloader(limits);
}

} // namespace update
