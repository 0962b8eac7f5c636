// Writes the sample capture the main job inspects: a busy 1000 x 800 picture
// with a 23 x 23 emblem hidden at a known place, and the emblem itself.
#include <cstdio>
#include <string>

#include "screen/image/bitmap_file.h"
#include "tools/samplegen/busy_picture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-samplegen FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    Image capture = BusyPicture(1000, 800, 20261215);
    const Image emblem = Emblem(23, 7);
    PastePicture(capture, emblem, 731, 517); // centre (742, 528)
    if (!SaveBitmapFile(capture, folder + "/capture.bmp") ||
        !SaveBitmapFile(emblem, folder + "/template.bmp")) {
        std::fprintf(stderr, "velmora-samplegen: cannot write the sample into %s\n",
                     folder.c_str());
        return 1;
    }
    return 0;
}
