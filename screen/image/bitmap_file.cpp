#include "screen/image/bitmap_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include <stb_image.h>

#include "util/file_io.h"
#include "util/log.h"

namespace {

const Logger kLog("screen");

// No screen or template comes near this; larger claims are damaged headers.
constexpr long long kMaxPixels = 64LL * 1024 * 1024;
// Room for kMaxPixels at three bytes each, headers and row padding.
constexpr std::size_t kImageFileMaxBytes = 256u << 20;

struct StbFree {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
};

void PutLe16(std::string& out, unsigned v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutLe32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

std::uint32_t Le(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}

// A BMP file cut short still decodes in stb, its missing rows black; such a
// file is damaged, not a picture.
bool BmpHoldsItsRows(const unsigned char* bytes, std::size_t size, long long width,
                     long long rows) {
    if (size < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
        return true; // not a BMP: nothing to check here
    }
    if (size < 18) {
        return false;
    }
    const std::uint32_t headerSize = Le(bytes + 14, 4);
    if (size < (headerSize == 12 ? 26u : 30u)) {
        return false;
    }
    const long long bitsPerPixel = headerSize == 12 ? Le(bytes + 24, 2) : Le(bytes + 28, 2);
    const long long dataOffset = std::max<long long>(Le(bytes + 10, 4), 14LL + headerSize);
    const long long rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    // Some writers leave out the padding after the last row.
    const long long lastRow = (width * bitsPerPixel + 7) / 8;
    return static_cast<long long>(size) >= dataOffset + rowBytes * (rows - 1) + lastRow;
}

std::uint32_t Be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

// stb grows its buffer to whatever size a PNG chunk claims before reading it,
// so a few damaged bytes could ask for gigabytes; such a file is refused here.
bool PngChunksFit(const unsigned char* bytes, std::size_t size) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || std::memcmp(bytes, kSignature, 8) != 0) {
        return true; // not a PNG: nothing to check here
    }
    std::size_t at = 8;
    while (size - at >= 8) {
        const std::uint32_t length = Be32(bytes + at);
        if (length > size - at - 8) {
            return false;
        }
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) {
            break;
        }
        at += 8 + static_cast<std::size_t>(length);
        at += std::min<std::size_t>(4, size - at); // the chunk's check sum
    }
    return true;
}

} // namespace

Image DecodeBitmap(const unsigned char* bytes, std::size_t size) {
    if (!bytes || size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return {};
    }
    if (!PngChunksFit(bytes, size)) {
        return {};
    }
    const int length = static_cast<int>(size);
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, length, &width, &height, &channels)) {
        return {};
    }
    // stb's header probe reports a top-down BMP's height as negative.
    const long long rows = height < 0 ? -static_cast<long long>(height) : height;
    if (width <= 0 || rows == 0 || width * rows > kMaxPixels ||
        !BmpHoldsItsRows(bytes, size, width, rows)) {
        return {};
    }
    // Asking for three channels drops a fourth (alpha or padding) byte.
    std::unique_ptr<unsigned char, StbFree> rgb(
        stbi_load_from_memory(bytes, length, &width, &height, &channels, 3));
    if (!rgb || width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPixels) {
        return {};
    }
    Image image(width, height);
    const unsigned char* src = rgb.get();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* dst = image.row(y);
        for (int x = 0; x < width; ++x, src += 3, dst += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
    return image;
}

Image LoadBitmapFile(const std::string& path) {
    FileRead read = ReadWholeFile(path, kImageFileMaxBytes);
    if (read.status == FileRead::Status::Failed) {
        kLog.warning("cannot read the picture " + path + ": " + read.error);
    }
    if (read.status != FileRead::Status::Read) {
        return {};
    }
    return DecodeBitmap(reinterpret_cast<const unsigned char*>(read.bytes.data()),
                        read.bytes.size());
}

std::string EncodeBitmap(const Image& image) {
    if (image.empty()) {
        return {};
    }
    const std::size_t rowBytes = image.stride();
    const std::size_t padded = (rowBytes + 3) & ~static_cast<std::size_t>(3);
    const std::size_t pixelBytes = padded * static_cast<std::size_t>(image.height());
    if (pixelBytes + 54 > std::numeric_limits<std::uint32_t>::max()) {
        return {};
    }
    std::string out;
    out.reserve(54 + pixelBytes);
    out += "BM";
    PutLe32(out, static_cast<std::uint32_t>(54 + pixelBytes));
    PutLe32(out, 0);  // reserved
    PutLe32(out, 54); // pixel data offset
    PutLe32(out, 40); // BITMAPINFOHEADER
    PutLe32(out, static_cast<std::uint32_t>(image.width()));
    PutLe32(out, static_cast<std::uint32_t>(image.height())); // positive: bottom-up rows
    PutLe16(out, 1);
    PutLe16(out, 24);
    PutLe32(out, 0); // no compression
    PutLe32(out, static_cast<std::uint32_t>(pixelBytes));
    PutLe32(out, 2835); // 72 dots per inch
    PutLe32(out, 2835);
    PutLe32(out, 0);
    PutLe32(out, 0);
    for (int y = image.height() - 1; y >= 0; --y) {
        out.append(reinterpret_cast<const char*>(image.row(y)), rowBytes);
        out.append(padded - rowBytes, '\0');
    }
    return out;
}

bool SaveBitmapFile(const Image& image, const std::string& path) {
    std::string bytes = EncodeBitmap(image);
    if (bytes.empty()) {
        kLog.warning("not saving an empty picture to " + path);
        return false;
    }
    if (auto error = ReplaceFileContents(path, bytes)) {
        kLog.warning("cannot write " + path + ": " + *error);
        return false;
    }
    return true;
}
