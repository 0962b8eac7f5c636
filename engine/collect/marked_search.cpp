/*
 * Repeats a caller's search on one capture and alters that capture as it goes: the frame over a
 * find is what makes the next search move on.
 */
#include "engine/collect/marked_search.h"

#include <algorithm>
#include <string>

#include "screen/image/bitmap_ops.h"
#include "util/log.h"

namespace {
const Logger kLog("collect");
}

std::vector<Point> FindAllMarked(Image& capture, int half,
                                 const std::function<std::optional<Point>(const Image&)>& find,
                                 const char* what) {
    std::vector<Point> found;
    while (const std::optional<Point> p = find(capture)) {
        // Compared with all earlier finds, not just the last, so a search alternating between two
        // points ends too.
        if (std::find(found.begin(), found.end(), *p) != found.end()) {
            kLog.warning(std::string(what) + " at " + std::to_string(p->x) + "," +
                         std::to_string(p->y) +
                         " still matches under its frame; the search stops there");
            break;
        }
        found.push_back(*p);
        // With half = 1 the frame spans 3 x 3 pixels centred on the find.
        DrawFrameInBitmap(capture, {p->x - half, p->y - half, p->x + half, p->y + half});
    }
    return found;
}
