// velmora-packgen: draws the practice skin beside the executable (or into the
// folder given): pack/templates/<n>.bmp (the piece games' sample sheets
// among them), the dialog's pictures in pack/skin/<n>.bmp, its icons in
// pack/icons/, the column game's pictures in pack/column/, pack/letters.txt,
// pack/digits.txt, pack/fingerprints.txt, pack/pairs.txt, mps.txt and
// questions.txt. Every run writes the same bytes.

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "recognition/minigames/board_games.h"
#include "screen/image/bitmap_file.h"
#include "screen/image/matching.h"
#include "state/context.h"
#include "state/records.h"
#include "text/item_list.h"
#include "text/letter_table.h"
#include "tools/compose/screen_composer.h"
#include "tools/packgen/board_pictures.h"
#include "tools/packgen/digit_font.h"
#include "tools/packgen/icon_file.h"
#include "tools/packgen/level_titles.h"
#include "tools/packgen/piece_sheets.h"
#include "tools/packgen/practice_scenes.h"
#include "tools/packgen/skin_pictures.h"
#include "tools/packgen/template_catalog.h"
#include "util/executable.h"
#include "util/file_io.h"

namespace {

// The text goes out byte for byte, so PNG and icon data pass through here as well as plain text. A
// failed write prints the reason to stderr and returns false, which callers hand straight up to
// main.
bool WriteText(const std::string& path, const std::string& text) {
    if (auto failure = ReplaceFileContents(path, text)) {
        std::fprintf(stderr, "velmora-packgen: cannot write %s: %s\n", path.c_str(),
                     failure->c_str());
        return false;
    }
    return true;
}

// The result is always false, so a caller can print the reason and give up in one statement:
// return Fail(...).
bool Fail(const std::string& why) {
    std::fprintf(stderr, "velmora-packgen: %s\n", why.c_str());
    return false;
}

// Templates and sample sheets share one folder and one numbering. A sheet with the number of a
// template would be saved to the same path, after it, so the numbers of the two lists must stay
// apart.
bool WriteTemplates(const std::string& folder) {
    for (const skin::TemplateSpec& spec : skin::TemplateCatalogue()) {
        const std::string path = folder + "/" + std::to_string(spec.number) + ".bmp";
        if (!SaveBitmapFile(skin::DrawTemplate(spec), path)) {
            return Fail("cannot write " + path);
        }
    }
    for (const SampleSheet& sheet : skin::PieceSheets()) {
        const std::string path = folder + "/" + std::to_string(sheet.number) + ".bmp";
        if (!SaveBitmapFile(skin::DrawSampleSheet(sheet), path)) {
            return Fail("cannot write " + path);
        }
    }
    return true;
}

// Unlike the other writers this one takes the pack folder itself, because it fills two subfolders,
// skin and icons. Both must exist before the call; main creates them.
bool WriteSkin(const std::string& folder) {
    for (const skin::SkinPicture& picture : skin::DrawSkinPictures()) {
        const std::string path = folder + "/skin/" + std::to_string(picture.number) + ".bmp";
        if (!SaveBitmapFile(picture.image, path)) {
            return Fail("cannot write " + path);
        }
    }
    const std::vector<skin::IconPicture> icons = skin::DrawIcons();
    // Holds pointers into icons and copies no canvas, so icons must stay alive and must not grow
    // until EncodeIco has run.
    std::vector<const skin::Canvas*> programIcon;
    for (const skin::IconPicture& icon : icons) {
        // An empty result is how EncodePng reports failure, so it is caught here before an empty
        // file can be written.
        const std::string bytes = skin::EncodePng(icon.canvas);
        if (bytes.empty()) {
            return Fail("cannot encode " + icon.fileName);
        }
        if (!WriteText(folder + "/icons/" + icon.fileName, bytes)) {
            return false;
        }
        // The file name alone decides which canvases go into the program icon. They are collected
        // in the order DrawIcons returns them.
        if (icon.fileName.starts_with(skin::kAppIconPrefix)) {
            programIcon.push_back(&icon.canvas);
        }
    }
    // The installer's and velmora.exe's icon, every size in one file.
    const std::string ico = skin::EncodeIco(programIcon);
    if (ico.empty()) {
        return Fail(std::string("cannot encode ") + skin::kAppIconFile);
    }
    return WriteText(folder + "/icons/" + skin::kAppIconFile, ico);
}

// Gives eight lower-case hex digits padded with zeros, so 0x1f becomes 0000001f. Eight digits and
// the terminator fit well within the 16 bytes.
std::string HexName(std::uint32_t hash) {
    char name[16];
    std::snprintf(name, sizeof name, "%08x", hash);
    return name;
}

// The column game's cell pictures and layout patches, each named by the hash
// it is drawn to have: cell-<hash>.bmp and layout-<hash>.bmp.
bool WriteColumnPictures(const std::string& folder) {
    // Checks the hash before saving, so a picture never lands under a name its pixels don't bear
    // out. Fail returns false, so the last line yields true only when the file was saved.
    auto save = [&](const Image& picture, const std::string& kind, std::uint32_t hash) {
        if (BitmapHash(picture) != hash) {
            return Fail(kind + " picture " + HexName(hash) + " cannot be given its hash");
        }
        const std::string path = folder + "/" + kind + "-" + HexName(hash) + ".bmp";
        return SaveBitmapFile(picture, path) || Fail("cannot write " + path);
    };
    for (int n = 0; n < 2; ++n) {
        if (!save(skin::AcceptedCellPicture(n), "cell", skin::kAcceptedCellHashes[n])) {
            return false;
        }
    }
    // Layout files carry no cell count in their names; the 5-cell and 6-cell layouts are told
    // apart by hash alone.
    for (int cells : {5, 6}) {
        for (std::uint32_t hash : ColumnLayoutHashes(cells)) {
            if (!save(skin::ColumnLayoutPicture(hash), "layout", hash)) {
                return false;
            }
        }
    }
    return true;
}

// The table comes as one flat list of numbers: three header values, then the glyph data. An empty
// list means the build failed and error says why.
bool WriteLetterTable(const std::string& path) {
    std::string error;
    const std::vector<int> table = skin::BuildDigitLetterTable(&error);
    if (table.empty()) {
        return Fail("letter table: " + error);
    }
    std::string text = "# Letter table: font id, mismatch limit, skip limit, then one glyph\n"
                       "# per line (runs of each row, 0 ends a row, a negative number names\n"
                       "# the character: -9999 is 0, -1..-9 are 1..9); 2000 ends the section.\n";
    // The header needs at least three entries in the table; the loop below starts at index 3,
    // right after them.
    text += std::to_string(table[0]) + " " + std::to_string(table[1]) + " " +
            std::to_string(table[2]) + "\n";
    std::string line;
    for (std::size_t i = 3; i < table.size(); ++i) {
        line += (line.empty() ? "" : " ") + std::to_string(table[i]);
        // A negative number closes a glyph and kSectionEnd closes the section, so each ends a text
        // line. The values 2 1 0 3 0 -4 come out as one line, and the next value starts a new one.
        // Only a closing value flushes the line, so the table has to end with one.
        if (table[i] < 0 || table[i] == kSectionEnd) {
            text += line + "\n";
            line.clear();
        }
    }
    return WriteText(path, text);
}

bool WriteDigitFont(const std::string& path) {
    std::string text = "# End-of-round digit font: 13 rows per glyph, '#' is ink.\n";
    // Wrapping the digits in std::string keeps the literal's terminating zero out of the loop,
    // which would otherwise ask for an eleventh glyph.
    for (char c : std::string("0123456789")) {
        text += std::string("glyph ") + c + "\n";
        for (const std::string& row : skin::DigitGlyph(c)) {
            text += row + "\n";
        }
    }
    return WriteText(path, text);
}

// Composes each scene with its full item bar, reads it back with the
// program's own readers and writes the scene list and the question file.
bool WriteSceneFiles(const std::string& dir, const std::string& packFolder) {
    // One context serves all scenes. Its templates come from the pack folder, so this step must
    // run after that folder has been filled; main calls it last.
    Context ctx;
    ctx.Templates.SetFolder(packFolder);
    std::string mps;
    std::string questions;
    std::set<std::string> ids;
    const auto& scenes = skin::PracticeScenes();
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const skin::PracticeScene& scene = scenes[i];
        ScreenSpec spec;
        spec.phase = 6;
        spec.variant = 1;
        // The composer gets the scene by its index, so i must count through the same
        // PracticeScenes list that is read here.
        spec.sceneIndex = static_cast<int>(i);
        for (const skin::SceneItem& item : scene.items) {
            spec.itemNames.push_back(item.name);
        }
        // The origin must be asked for the same phase as spec.phase, since the regions below are
        // placed relative to it.
        const Point o = DefaultOrigin(6);
        ctx.WindowCapture = ComposeScreen(ctx.Templates, spec);
        ctx.SceneVariant = spec.variant;
        // Moves the id regions from scene coordinates to capture coordinates. With an origin of
        // (100, 600), region A, which runs from (2, -44) to (50, -34), becomes (102, 556) to (150,
        // 566).
        const Rect a{o.x + skin::kSceneIdRegionA.x1, o.y + skin::kSceneIdRegionA.y1,
                     o.x + skin::kSceneIdRegionA.x2, o.y + skin::kSceneIdRegionA.y2};
        const Rect b{o.x + skin::kSceneIdRegionB.x1, o.y + skin::kSceneIdRegionB.y1,
                     o.x + skin::kSceneIdRegionB.x2, o.y + skin::kSceneIdRegionB.y2};
        const std::string idA = RegionSceneId(ctx.WindowCapture, a);
        const std::string idB = RegionSceneId(ctx.WindowCapture, b);
        // Inserting into ids doubles as the duplicate test: second is false when an earlier scene
        // already gave the same idA. Only region A has to be unique among the scenes; region B is
        // just compared with one fixed id.
        if (idA == "unknown" || idB == "0x850c7245" || !ids.insert(idA).second) {
            return Fail("scene " + scene.name + " has no id of its own");
        }
        mps += scene.name + ":" + idA + "\n";

        ReadItemBar(ctx, o);
        // The loops below use one index for both ObjectNames and scene.items, so the counts must
        // agree before either is read.
        if (ctx.ObjectNames.size() != scene.items.size()) {
            return Fail("scene " + scene.name + ": the bar reads " +
                        std::to_string(ctx.ObjectNames.size()) + " items");
        }
        // Compares each name with those before it, so every pair is tested once: 66 pairs for 12
        // items. Two names that match within the tolerance would make their questions ambiguous.
        for (std::size_t k = 0; k < scene.items.size(); ++k) {
            for (std::size_t j = 0; j < k; ++j) {
                if (NamesMatch(ctx.ObjectNames[j], ctx.ObjectNames[k], 3)) {
                    return Fail("scene " + scene.name + ": " + scene.items[j].name + " and " +
                                scene.items[k].name + " read alike");
                }
            }
            const Point at = scene.items[k].at;
            // The question uses the name as the bar reader returned it, not the one in the scene,
            // so a later lookup with the same reader finds the same text. The answer on the next
            // line is in scene coordinates.
            questions += scene.name + ":" + ctx.ObjectNames[k] + "\n(" + std::to_string(at.x) +
                         "," + std::to_string(at.y) + ")\n";
        }
        // The special spots take the same two-line form as the items, with a fixed keyword in
        // place of the name read from the bar.
        auto spot = [&](const char* keyword, Point at) {
            questions += scene.name + ":" + keyword + "\n(" + std::to_string(at.x) + "," +
                         std::to_string(at.y) + ")\n";
        };
        spot("star", scene.star);
        spot("multipleobj", scene.multipleObjects);
        spot("popbox", scene.popbox);
    }
    // Both files are written only after every scene has passed its checks, so a failing scene
    // leaves any earlier pair untouched.
    return WriteText(dir + "/mps.txt", mps) && WriteText(dir + "/questions.txt", questions);
}

} // namespace

// The exit code is 2 for a bad call or no usable folder, 1 when a folder or file could not be
// made, and 0 when everything was written.
int main(int argc, char** argv) {
    // Anything that starts with a dash is taken as a request for the usage text, so a folder with
    // such a name has to be given as ./-name.
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: velmora-packgen [OUTPUT_FOLDER]\n"
                             "writes pack/, mps.txt and questions.txt into the folder "
                             "(default: beside the program)\n");
        return 2;
    }
    std::string dir = argc > 1 ? argv[1] : ExecutableDirectory();
    if (dir.empty()) {
        std::fprintf(stderr, "velmora-packgen: no output folder\n");
        return 2;
    }
    // Drops trailing slashes, so out// becomes out, but leaves a lone / as it is: emptying it
    // would turn the root into a relative path.
    while (dir.size() > 1 && dir.back() == '/') {
        dir.pop_back();
    }
    const std::string packFolder = dir + "/pack";
    std::error_code ec;
    for (const char* sub : {"/templates", "/skin", "/icons", "/column"}) {
        // After the first error the other folders are skipped, because a later success would clear
        // ec and hide the failure.
        if (!ec) {
            std::filesystem::create_directories(packFolder + sub, ec);
        }
    }
    if (ec) {
        std::fprintf(stderr, "velmora-packgen: cannot create %s: %s\n", packFolder.c_str(),
                     ec.message().c_str());
        return 1;
    }
    // The && chain stops at the first step that fails, and that step has already printed its
    // reason. WriteSceneFiles stays last because it reads the pack written by the steps before it.
    const bool ok = WriteTemplates(packFolder + "/templates") &&
                    WriteColumnPictures(packFolder + "/column") && WriteSkin(packFolder) &&
                    WriteLetterTable(packFolder + "/letters.txt") &&
                    WriteDigitFont(packFolder + "/digits.txt") &&
                    WriteText(packFolder + "/fingerprints.txt", skin::FingerprintsFileText()) &&
                    WriteText(packFolder + "/pairs.txt", skin::PairsFileText()) &&
                    WriteSceneFiles(dir, packFolder);
    return ok ? 0 : 1;
}
