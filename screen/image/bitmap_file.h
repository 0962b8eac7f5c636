#pragma once
// Reading and writing pictures: 24- and 32-bit BMP (either row order) and PNG
// in, 24-bit BMP out.

#include <cstddef>
#include <string>

#include "screen/image/image.h"

// An empty Image when the file is missing, unreadable or not a supported picture.
Image LoadBitmapFile(const std::string& path);
// Decodes a picture held in memory (BMP or PNG); empty on any fault.
Image DecodeBitmap(const unsigned char* bytes, std::size_t size);
// The bytes of a bottom-up 24-bit BMP file; empty for an empty picture.
std::string EncodeBitmap(const Image& image);
// Writes a bottom-up 24-bit BMP through a temporary file renamed into place.
bool SaveBitmapFile(const Image& image, const std::string& path);
