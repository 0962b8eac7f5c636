/*
 * Reads whole files and replaces file contents through Win32 handles, and opens append streams
 * through the C runtime. Reading opens the file, checks that it is a disk file and hands a
 * ReadFile callback to util::ReadCapped, which applies the size cap. Replacing first asks
 * WhyNotReplace, then writes and flushes a temporary file in the target's own folder and swaps it
 * into place, so a write that fails part way leaves the old contents alone. Handles are owned by
 * FileHandle and failures come back as text built by ErrorText.
 */
#include <windows.h>

#include <io.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "util/file_io.h"
#include "util/file_read_loop.h"
#include "util/windows_text.h"

namespace {

struct HandleCloser {
    void operator()(void* handle) const { CloseHandle(handle); }
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

// CreateFileW reports failure as INVALID_HANDLE_VALUE, which is not null. Turning it into null
// lets callers test the result with `if (!file)` and keeps the deleter from running on it.
FileHandle Owned(HANDLE handle) {
    return FileHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

std::string ErrorText(DWORD err) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
    // pointer, so it has to be released with LocalFree below. On failure the pointer stays null,
    // which LocalFree accepts.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, err, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message;
    if (length > 0 && text) {
        message = NarrowUtf16(std::wstring(text, length));
        // System messages end in a full stop and a line break. Trimming them lets "Access is
        // denied.\r\n" sit inside a longer sentence as "Access is denied".
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                    message.back() == ' ' || message.back() == '.')) {
            message.pop_back();
        }
    }
    LocalFree(text);
    return message.empty() ? "error " + std::to_string(err) : message;
}

// Why the file at path may not be replaced, or nothing when it may: a
// writable disk file, or nothing at all.
std::optional<std::string> WhyNotReplace(const std::string& path) {
    const std::wstring widePath = WidenUtf8(path);
    const DWORD attributes = GetFileAttributesW(widePath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD err = GetLastError();
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) {
            return std::nullopt;
        }
        // Devices such as NUL answer here too; the type check below decides.
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return path + " is a folder";
    } else if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return path + " is read-only";
    }
    // No access asked: enough to learn the type without disturbing a pipe.
    FileHandle file = Owned(CreateFileW(widePath.c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
    // A failed open is not a refusal: the caller goes on, and its own create or replace step
    // reports the real error.
    if (file && GetFileType(file.get()) != FILE_TYPE_DISK) {
        return path + " is not a regular file";
    }
    return std::nullopt;
}

} // namespace

FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    FileHandle file =
        Owned(CreateFileW(WidenUtf8(path).c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) {
        // Read the error before any other system call can overwrite it.
        const DWORD err = GetLastError();
        // Missing is kept apart from Failed because callers treat it differently: Seed in
        // paths.cpp skips a missing file silently but warns about a failed one.
        const bool missing = err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND;
        result.status = missing ? FileRead::Status::Missing : FileRead::Status::Failed;
        result.error = ErrorText(err);
        return result;
    }
    // A pipe or a device (CON, NUL, COM1) would block a read or never end.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        // Only the reason is set, as in ReadCapped; both count on a new FileRead starting out as
        // Failed.
        result.error = "not a regular file";
        return result;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        result.error = "it is a folder";
        return result;
    }
    // The size arrives as two 32-bit halves: high 1 and low 0 make 4294967296 bytes. Other
    // processes may still write to the file because of the share flags, so this size is a starting
    // point and ReadCapped checks the cap again per chunk.
    return util::ReadCapped(
        (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow, maxBytes,
        [&file](char* buffer, std::size_t capacity,
                std::string* error) -> std::optional<std::size_t> {
            DWORD n = 0;
            // At the end of a disk file ReadFile succeeds with n == 0, which ReadCapped takes as
            // the end.
            if (!ReadFile(file.get(), buffer, static_cast<DWORD>(capacity), &n, nullptr)) {
                *error = ErrorText(GetLastError());
                return std::nullopt;
            }
            return std::size_t{n};
        });
}

std::optional<std::string> ReplaceFileContents(const std::string& path, const std::string& bytes) {
    if (std::optional<std::string> refusal = WhyNotReplace(path)) {
        return refusal;
    }
    // Keeps the separator with the folder: "C:\a\b.ini" splits into "C:\a\" and "b.ini". A bare
    // name gives an empty folder, so the temporary file lands in the current directory, next to
    // the target.
    const std::size_t slash = path.find_last_of("/\\");
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

    FileHandle temp;
    std::string tempPath;
    static std::atomic<unsigned> counter{0};
    DWORD err = 0;
    // CREATE_NEW fails when the name is taken, so an existing file is not overwritten; that case
    // alone is retried, with the next counter value. The process id separates processes and the
    // atomic counter separates threads, giving names such as ".b.ini.1234-0-567890".
    for (int attempt = 0; attempt < 100 && !temp; ++attempt) {
        tempPath = folder + "." + name + "." + std::to_string(GetCurrentProcessId()) + "-" +
                   std::to_string(counter.fetch_add(1)) + "-" + std::to_string(GetTickCount());
        temp = Owned(CreateFileW(WidenUtf8(tempPath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        err = GetLastError();
        if (!temp && err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    if (!temp) {
        return "cannot create a temporary file beside " + path + ": " + ErrorText(err);
    }
    const std::wstring wideTemp = WidenUtf8(tempPath);
    // Takes the error text first, since closing and deleting may change the last error. The handle
    // must be closed before DeleteFileW, because it was opened without sharing.
    auto fail = [&](const std::string& what) -> std::optional<std::string> {
        const std::string reason = what + ": " + ErrorText(GetLastError());
        temp.reset();
        DeleteFileW(wideTemp.c_str());
        return reason;
    };

    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // WriteFile takes a 32-bit length, so large data goes out in pieces of at most 1 GiB: 2.5
        // GiB takes pieces of 1, 1 and 0.5. Empty input skips the loop and leaves an empty file.
        const DWORD chunk = static_cast<DWORD>(left < (1u << 30) ? left : (1u << 30));
        DWORD written = 0;
        if (!WriteFile(temp.get(), data, chunk, &written, nullptr)) {
            return fail("cannot write " + tempPath);
        }
        data += written;
        left -= written;
    }
    // Flushing before the swap keeps the target name from pointing at data that has not reached
    // the disk.
    if (!FlushFileBuffers(temp.get())) {
        return fail("cannot flush " + tempPath);
    }
    // The unshared handle would block the rename below, so it is closed first.
    temp.reset();
    // ReplaceFileW keeps the old file's attributes and access rights; a new
    // file is simply moved into place.
    const std::wstring widePath = WidenUtf8(path);
    if (GetFileAttributesW(widePath.c_str()) != INVALID_FILE_ATTRIBUTES) {
        // A failure here is not final; control falls through to MoveFileExW, which also serves a
        // target that does not exist yet.
        if (ReplaceFileW(widePath.c_str(), wideTemp.c_str(), nullptr,
                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
            return std::nullopt;
        }
    }
    if (!MoveFileExW(wideTemp.c_str(), widePath.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return fail("cannot replace " + path);
    }
    return std::nullopt;
}

// The caller owns the returned stream and must fclose it; on null, *error holds the reason, so
// error must not be null. Binary mode writes "\n" unchanged.
std::FILE* OpenAppendFile(const std::string& path, bool emptyFirst, std::string* error) {
    std::FILE* file = _wfopen(WidenUtf8(path).c_str(), emptyFirst ? L"wb" : L"ab");
    if (!file) {
        *error = std::strerror(errno);
        return nullptr;
    }
    if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) != FILE_TYPE_DISK) {
        std::fclose(file);
        *error = "not a regular file";
        return nullptr;
    }
    return file;
}
