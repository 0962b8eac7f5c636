#pragma once
// Everything the program knows of each numbered template it searches for: its
// size, the tolerance its searches use, what it shows in plain words, which
// screens show it, and where relative to the game origin. A picture of another
// size would match in the wrong places (a 1 x 1 picture matches any pixel of
// its colour), so the pack refuses it; the practice skin, the screen composer
// and the pack tools all draw on this one table.

#include <cstdint>
#include <initializer_list>
#include <span>

#include "util/geometry.h"

// How a template's place is known.
enum class TemplatePlace {
    Fixed,    // always at the same centre relative to the game origin
    Searched, // sought in a rectangle that moves with the screen; the centre
              // is where the practice game shows it, {0, 0} when it floats freely
};

// A set of game phases as bits (bit p: phase p). kEveryScreen: any screen.
using PhaseMask = std::uint32_t;
inline constexpr PhaseMask kEveryScreen = 0;
constexpr PhaseMask Phases(std::initializer_list<int> phases) {
    PhaseMask mask = 0;
    for (const int phase : phases) {
        mask |= PhaseMask{1} << phase;
    }
    return mask;
}
// The mini-game screens, classified or not.
inline constexpr PhaseMask kMiniGamePhases = Phases({10, 14, 17, 18, 19, 21, 22, 24});

// True when a template with mask shows on phase.
constexpr bool ShowsOn(PhaseMask mask, int phase) {
    return mask == kEveryScreen || (phase >= 0 && phase < 32 && (mask >> phase) & 1U);
}

// One numbered template.
struct TemplateInfo {
    int number = 0;
    int widthPx = 0;
    int heightPx = 0;
    int tolerance = 0;            // the largest per-channel tolerance any search uses
    const char* family = "";      // templates that stand for one element share it
    const char* description = ""; // what it is, for a person cropping it
    PhaseMask phases = kEveryScreen;
    TemplatePlace place = TemplatePlace::Searched;
    Point centre{}; // relative to the game origin; see TemplatePlace
};

// Every template searched for by its number, each number once, in the order
// the locate step, the probes, the scan, the readers and the collectors first
// name them. The sample sheets of the piece games are not here: their size
// follows their pieces.
std::span<const TemplateInfo> KnownTemplates();

// The entry of number; null for a number not in KnownTemplates.
const TemplateInfo* FindKnownTemplate(int number);
