#pragma once
// Searches over in-memory pictures: templates, colours, counts, hashes and
// two-valued fingerprints. Each takes its per-channel tolerance explicitly;
// the game-screen wrappers pass the context's MatchTolerance.

#include <cstdint>
#include <optional>
#include <string>

#include "screen/image/image.h"

// First match in row-major order, centre (left + w/2, top + h/2). An empty
// template, or one larger than the picture, is not found; a negative
// tolerance matches nothing and one above 255 everything.
std::optional<Point> FindTemplate(const Image& image, const Image& tmpl, int tolerance);
// The same with a budget of failing pixels: percent/100 * w*h in double,
// narrowed to float, truncated toward zero. A position is given up as soon
// as its failing pixels exceed the budget. The work grows with positions
// times template pixels (TemplateSearchWork); callers bound it.
std::optional<Point> FindTemplateFuzzy(const Image& image, const Image& tmpl, int tolerance,
                                       int percent);
// Crop then FindTemplate, the centre moved back by (x1, y1). A rectangle
// inside the picture is searched in place, without a copy.
std::optional<Point> FindTemplateInRect(const Image& image, const Image& tmpl, const Rect& rect,
                                        int tolerance);
// Positions times template pixels of a template search over an area: the
// pixel comparisons a search may make at worst; 0 when the template does
// not fit or either size has no pixels.
long long TemplateSearchWork(int areaWidth, int areaHeight, int templateWidth, int templateHeight);
std::optional<Point> FindTemplateFuzzyInRect(const Image& image, const Image& tmpl,
                                             const Rect& rect, int tolerance, int percent);
// Searches x1 <= x < x2, y1 <= y < y2 (x2, y2 one further with inclusive),
// limited to the picture; negative x1, y1 start at its edge. mode 1: first
// match (direction 0 top-down, 1 bottom-up); mode 0: smallest (direction 0)
// or largest (direction 1) x, the topmost among equals. Leaves point
// untouched when the limited rectangle starts at the picture's right or
// bottom edge; otherwise point is the match or (-1, -1).
bool FindColour(const Image& image, Colour colour, const Rect& rect, int mode, int direction,
                bool inclusive, int tolerance, Point& point);
int CountColourInBitmap(const Image& image, Colour colour, int tolerance);
// CountColour over a rectangle of a capture (outside pixels count as black).
int CountColourInRect(const Image& image, Colour colour, const Rect& rect, int tolerance);

// CRC-32 table walk with the inversion after every byte; 0xFFFFFFFF for no bytes.
std::uint32_t BitmapHash(const Image& image, bool* found = nullptr);
std::uint32_t RegionHash(const Image& capture, const Rect& rect);
// "0x%08x" of RegionHash, or "unknown" when it is 0xFFFFFFFF.
std::string RegionSceneId(const Image& capture, const Rect& rect);
// One '1' or '0' per pixel (within 5 per channel); empty when nothing matched.
std::string RegionFingerprint(const Image& capture, const Rect& rect, Colour colour);
// Not symmetric: only the captured mask's ones are weighed.
bool FingerprintMatches(const std::string& captured, const std::string& stored);
// Six slice counts "a,b,c,d,e,f" over the left half; empty when all are 0.
std::string SliceColourCounts(const Image& capture, const Rect& rect, Colour colour, int tolerance);
