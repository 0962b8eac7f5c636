// The picture questions of velmora-inspect: template search, hashes, scene
// ids, fingerprints, slice counts, colour counts and the colour search.
#include <cstdio>
#include <initializer_list>
#include <string>

#include "screen/image/matching.h"
#include "tools/inspect/arguments.h"
#include "tools/inspect/commands.h"

namespace {

// Exactly the named positionals, or one line saying which is missing or extra.
std::optional<SplitArgs> Arguments(const char* command, CommandArgs args,
                                   std::initializer_list<const char*> names,
                                   const std::set<std::string>& valueOptions = {},
                                   const std::set<std::string>& flagOptions = {}) {
    std::string error;
    auto split = Split(args, valueOptions, flagOptions, error);
    if (!split) {
        Fail(std::string(command) + ": " + error);
        return std::nullopt;
    }
    // The count of words given is also the index of the first name left without one: find with a
    // single word has size 1, and names.begin() + 1 is TEMPLATE.
    if (split->positional.size() < names.size()) {
        Fail(std::string(command) + ": missing argument " +
             *(names.begin() + split->positional.size()));
        return std::nullopt;
    }
    if (split->positional.size() > names.size()) {
        Fail(std::string(command) + ": unexpected argument '" + split->positional[names.size()] +
             "'");
        return std::nullopt;
    }
    // From here on positional holds exactly one word per name, which is what lets the commands
    // index it without checks of their own. Options stay optional and have to be looked up.
    return split;
}

// Shared by find and colour. An empty point is an answer too: both commands return kAnswered after
// it, so a script has to read the text to tell a hit from a miss.
void PrintPoint(const std::optional<Point>& point) {
    if (point) {
        std::printf("found %d %d\n", point->x, point->y);
    } else {
        std::printf("not found\n");
    }
}

void PrintLine(const std::string& text) {
    std::printf("%s\n", text.c_str());
}

} // namespace

// Reads the options first and the pictures second, so a malformed number or rectangle ends the
// command before a picture is read. The presence of --fuzzy and --rect, not their values, then
// picks one of four searches, and --tolerance goes to whichever runs.
int RunFind(CommandArgs args) {
    auto a = Arguments("find", args, {"IMAGE", "TEMPLATE"}, {"--tolerance", "--fuzzy", "--rect"});
    if (!a) {
        return kUsageError;
    }
    int tolerance = 0;
    // Kept optional because 0 is a valid percentage: --fuzzy 0 still selects the fuzzy search,
    // while leaving the option out selects the plain one.
    std::optional<int> percent;
    std::optional<Rect> rect;
    if (auto it = a->options.find("--tolerance"); it != a->options.end()) {
        auto t = ReadInt(it->second, "tolerance", 0, 255);
        if (!t) {
            return kUsageError;
        }
        tolerance = *t;
    }
    if (auto it = a->options.find("--fuzzy"); it != a->options.end()) {
        percent = ReadInt(it->second, "fuzzy percentage", 0, 100);
        if (!percent) {
            return kUsageError;
        }
    }
    if (auto it = a->options.find("--rect"); it != a->options.end()) {
        rect = ReadRect(it->second, "rectangle");
        if (!rect) {
            return kUsageError;
        }
    }
    auto image = ReadPicture(a->positional[0]);
    if (!image) {
        return kUsageError;
    }
    auto tmpl = ReadPicture(a->positional[1]);
    if (!tmpl) {
        return kUsageError;
    }
    // The work limit applies to fuzzy searches alone. The area is the rectangle's own size when
    // one is given, without clipping to the image here, so an oversized rectangle can be refused
    // even over a small picture.
    if (percent) {
        const int areaWidth = rect ? rect->width() : image->width();
        const int areaHeight = rect ? rect->height() : image->height();
        // Needs more than an int: a 100x100 template over 1920x1080 pixels can take over ten
        // billion comparisons, while a 32-bit int ends near 2.1 billion.
        const long long work =
            TemplateSearchWork(areaWidth, areaHeight, tmpl->width(), tmpl->height());
        if (work > kMaxFuzzySearchWork) {
            return Fail("find: a fuzzy search of a " + std::to_string(tmpl->width()) + "x" +
                        std::to_string(tmpl->height()) + " template over " +
                        std::to_string(areaWidth) + "x" + std::to_string(areaHeight) +
                        " pixels makes up to " + std::to_string(work) +
                        " pixel comparisons, more than the limit of " +
                        std::to_string(kMaxFuzzySearchWork) +
                        "; search a smaller --rect or with a smaller template");
        }
    }
    std::optional<Point> found;
    // The case with both options has to come first; tested later, it would be caught by rect alone
    // and the percentage would be dropped.
    if (rect && percent) {
        found = FindTemplateFuzzyInRect(*image, *tmpl, *rect, tolerance, *percent);
    } else if (rect) {
        found = FindTemplateInRect(*image, *tmpl, *rect, tolerance);
    } else if (percent) {
        found = FindTemplateFuzzy(*image, *tmpl, tolerance, *percent);
    } else {
        found = FindTemplate(*image, *tmpl, tolerance);
    }
    PrintPoint(found);
    return kAnswered;
}

int RunHash(CommandArgs args) {
    auto a = Arguments("hash", args, {"IMAGE"}, {"--rect"});
    if (!a) {
        return kUsageError;
    }
    std::optional<Rect> rect;
    if (auto it = a->options.find("--rect"); it != a->options.end()) {
        rect = ReadRect(it->second, "rectangle");
        if (!rect) {
            return kUsageError;
        }
    }
    auto image = ReadPicture(a->positional[0]);
    if (!image) {
        return kUsageError;
    }
    // Zero-padded to eight hex digits, so a hash of 0x2a prints as 0x0000002a and the outputs keep
    // one width for comparing as text.
    std::printf("0x%08x\n", rect ? RegionHash(*image, *rect) : BitmapHash(*image));
    return kAnswered;
}

int RunSceneId(CommandArgs args) {
    auto a = Arguments("sceneid", args, {"IMAGE", "RECT"});
    if (!a) {
        return kUsageError;
    }
    auto rect = ReadRect(a->positional[1], "rectangle");
    if (!rect) {
        return kUsageError;
    }
    auto image = ReadPicture(a->positional[0]);
    if (!image) {
        return kUsageError;
    }
    PrintLine(RegionSceneId(*image, *rect));
    return kAnswered;
}

int RunFingerprint(CommandArgs args) {
    auto a = Arguments("fingerprint", args, {"IMAGE", "RECT", "COLOUR"});
    if (!a) {
        return kUsageError;
    }
    auto rect = ReadRect(a->positional[1], "rectangle");
    if (!rect) {
        return kUsageError;
    }
    auto colour = ReadColour(a->positional[2]);
    if (!colour) {
        return kUsageError;
    }
    auto image = ReadPicture(a->positional[0]);
    if (!image) {
        return kUsageError;
    }
    PrintLine(RegionFingerprint(*image, *rect, *colour));
    return kAnswered;
}

// RECT COLOUR TOLERANCE, the shared middle of the colour commands' arguments.
struct ColourRule {
    Rect rect;
    Colour colour;
    // 0 to 255, as ReadColourRule enforces.
    int tolerance;
};

// Takes the whole positional list and reads indices 1 to 3, leaving index 0, the image, to the
// caller. The list must hold at least four words; slices, count and colour ensure that through
// Arguments. The first value that fails to read ends it, so no half-filled rule is returned.
std::optional<ColourRule> ReadColourRule(const std::vector<std::string>& positional) {
    auto rect = ReadRect(positional[1], "rectangle");
    if (!rect) {
        return std::nullopt;
    }
    auto colour = ReadColour(positional[2]);
    if (!colour) {
        return std::nullopt;
    }
    auto tolerance = ReadInt(positional[3], "tolerance", 0, 255);
    if (!tolerance) {
        return std::nullopt;
    }
    return ColourRule{*rect, *colour, *tolerance};
}

int RunSlices(CommandArgs args) {
    auto a = Arguments("slices", args, {"IMAGE", "RECT", "COLOUR", "TOLERANCE"});
    if (!a) {
        return kUsageError;
    }
    auto rule = ReadColourRule(a->positional);
    if (!rule) {
        return kUsageError;
    }
    auto image = ReadPicture(a->positional[0]);
    if (!image) {
        return kUsageError;
    }
    PrintLine(SliceColourCounts(*image, rule->rect, rule->colour, rule->tolerance));
    return kAnswered;
}

int RunCount(CommandArgs args) {
    auto a = Arguments("count", args, {"IMAGE", "RECT", "COLOUR", "TOLERANCE"});
    if (!a) {
        return kUsageError;
    }
    auto rule = ReadColourRule(a->positional);
    if (!rule) {
        return kUsageError;
    }
    auto image = ReadPicture(a->positional[0]);
    if (!image) {
        return kUsageError;
    }
    std::printf("%d\n", CountColourInRect(*image, rule->colour, rule->rect, rule->tolerance));
    return kAnswered;
}

int RunColour(CommandArgs args) {
    auto a =
        Arguments("colour", args, {"IMAGE", "RECT", "COLOUR", "TOLERANCE", "MODE", "DIRECTION"}, {},
                  {"--inclusive"});
    if (!a) {
        return kUsageError;
    }
    auto rule = ReadColourRule(a->positional);
    if (!rule) {
        return kUsageError;
    }
    // Mode and direction are bounded to a million either way and passed on as they are; what a
    // value means is up to FindColour.
    auto mode = ReadInt(a->positional[4], "mode", -1000000, 1000000);
    if (!mode) {
        return kUsageError;
    }
    auto direction = ReadInt(a->positional[5], "direction", -1000000, 1000000);
    if (!direction) {
        return kUsageError;
    }
    auto image = ReadPicture(a->positional[0]);
    if (!image) {
        return kUsageError;
    }
    // FindColour's return value decides the answer, not the point: the two are turned into an
    // optional so that PrintPoint prints coordinates only after a hit.
    Point point = kNoPoint;
    const bool found = FindColour(*image, rule->colour, rule->rect, *mode, *direction,
                                  a->flags.count("--inclusive") > 0, rule->tolerance, point);
    PrintPoint(found ? std::optional<Point>(point) : std::nullopt);
    return kAnswered;
}

int RunMatch(CommandArgs args) {
    auto a = Arguments("match", args, {"CAPTURED", "STORED"});
    if (!a) {
        return kUsageError;
    }
    // Both masks are checked before they are compared: 0120 is refused for its 2. An empty mask
    // passes this test, since it contains no other character, and differing lengths are left to
    // FingerprintMatches.
    for (const std::string& mask : a->positional) {
        if (mask.find_first_not_of("01") != std::string::npos) {
            return Fail("malformed fingerprint '" + mask + "': expected only 0 and 1");
        }
    }
    PrintLine(FingerprintMatches(a->positional[0], a->positional[1]) ? "match" : "no match");
    return kAnswered;
}
