// Writes two composed practice captures for the main job to scan: a
// hidden-object scene with its item bar, and an end-of-round dialog.
#include <cstdio>
#include <string>

#include "screen/image/bitmap_file.h"
#include "screen/image/template_pack.h"
#include "tools/compose/screen_composer.h"
#include "tools/packgen/practice_scenes.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: velmora-compose-sample PACK_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    TemplatePack pack(argv[1]);
    const std::string out = argv[2];

    ScreenSpec scene;
    scene.phase = 6;
    scene.variant = 1;
    scene.sceneIndex = 0;
    scene.present = {35};
    for (const skin::SceneItem& item : skin::PracticeScenes()[0].items) {
        scene.itemNames.push_back(item.name);
    }

    ScreenSpec roundEnd;
    roundEnd.phase = 16;
    roundEnd.present = {17, 15, 27};
    roundEnd.tokens = "7";
    roundEnd.score = "1250";

    // The same scene without the browser's home icon: a plain window showing
    // it is located as it stands, with no resize asked of it.
    ScreenSpec plain = scene;
    plain.homeIcon = false;

    if (!SaveBitmapFile(ComposeScreen(pack, scene), out + "/scene.bmp") ||
        !SaveBitmapFile(ComposeScreen(pack, plain), out + "/scene-plain.bmp") ||
        !SaveBitmapFile(ComposeScreen(pack, roundEnd), out + "/round-end.bmp")) {
        std::fprintf(stderr, "velmora-compose-sample: cannot write into %s\n", out.c_str());
        return 1;
    }
    return 0;
}
