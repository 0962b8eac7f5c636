/*
 * Packs canvases into the bytes of one icon file. EncodeIco checks the sizes, writes a directory
 * entry for each canvas and then appends the pictures through PutPicture in the same order.
 * Offsets are written before the pictures exist, so PictureBytes must give exactly the length
 * PutPicture appends. Put16 and Put32 write the low byte first whatever the host's byte order.
 */
#include "tools/packgen/icon_file.h"

#include <cstdint>

namespace skin {
namespace {

constexpr std::size_t kDirectoryBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr std::size_t kInfoHeaderBytes = 40;
constexpr int kLargestSide = 256;

void Put16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Mask rows are one bit a pixel, padded to four bytes.
std::size_t MaskStride(int width) {
    // Rounds up to whole 32-bit words: a width of 48 gives 79 / 32 = 2 words, 8 bytes.
    return ((static_cast<std::size_t>(width) + 31) / 32) * 4;
}

// For 16 x 16 this is 40 + 1024 + 4 * 16 = 1128 bytes.
std::size_t PictureBytes(const Canvas& c) {
    const auto h = static_cast<std::size_t>(c.height());
    return kInfoHeaderBytes + static_cast<std::size_t>(c.width()) * h * 4 +
           MaskStride(c.width()) * h;
}

// The header, the blue-green-red-alpha rows bottom-up, then the mask with a
// set bit where the picture is wholly transparent.
void PutPicture(std::string& out, const Canvas& c) {
    const int w = c.width(), h = c.height();
    Put32(out, kInfoHeaderBytes);
    Put32(out, static_cast<std::uint32_t>(w));
    Put32(out, static_cast<std::uint32_t>(h * 2)); // the colours and the mask
    Put16(out, 1);                                 // planes
    Put16(out, 32);                                // bits a pixel
    Put32(out, 0);                                 // uncompressed
    Put32(out, static_cast<std::uint32_t>(PictureBytes(c) - kInfoHeaderBytes));
    for (int i = 0; i < 4; ++i) {
        Put32(out, 0); // resolution and palette: unused
    }
    const std::vector<std::uint8_t> rgba = c.ToRgbaBytes();
    const auto at = [&](int x, int y) {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                              static_cast<std::size_t>(x)) *
                                 4;
    };
    // A positive height in the header means the bottom row comes first; the mask below must run
    // the same way.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = at(x, y);
            out.push_back(static_cast<char>(p[2]));
            out.push_back(static_cast<char>(p[1]));
            out.push_back(static_cast<char>(p[0]));
            out.push_back(static_cast<char>(p[3]));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        std::string row(MaskStride(w), '\0');
        for (int x = 0; x < w; ++x) {
            if (at(x, y)[3] == 0) {
                // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x20 in byte 1.
                row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
            }
        }
        out += row;
    }
}

} // namespace

std::string EncodeIco(const std::vector<const Canvas*>& sizes) {
    if (sizes.empty()) {
        return {};
    }
    for (const Canvas* c : sizes) {
        // One unusable canvas refuses the whole file, before anything is written.
        if (!c || c->width() <= 0 || c->height() <= 0 || c->width() > kLargestSide ||
            c->height() > kLargestSide) {
            return {};
        }
    }
    std::string out;
    Put16(out, 0); // reserved
    Put16(out, 1); // an icon, not a cursor
    Put16(out, static_cast<unsigned>(sizes.size()));
    // Pictures start right after the directory: with three canvases the first is at 6 + 3 * 16 =
    // 54.
    std::size_t offset = kDirectoryBytes + kEntryBytes * sizes.size();
    for (const Canvas* c : sizes) {
        // The side has one byte in the entry, where 0 stands for 256.
        out.push_back(static_cast<char>(c->width() == kLargestSide ? 0 : c->width()));
        out.push_back(static_cast<char>(c->height() == kLargestSide ? 0 : c->height()));
        out.push_back(0); // no palette
        out.push_back(0); // reserved
        Put16(out, 1);    // planes
        Put16(out, 32);   // bits a pixel
        Put32(out, static_cast<std::uint32_t>(PictureBytes(*c)));
        Put32(out, static_cast<std::uint32_t>(offset));
        offset += PictureBytes(*c);
    }
    for (const Canvas* c : sizes) {
        PutPicture(out, *c);
    }
    return out;
}

} // namespace skin
