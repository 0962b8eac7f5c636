// velmora-inspect given a FIFO where a picture should be: it must answer at
// once with its one-line refusal, never wait for a writer.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "screen/image/bitmap_file.h"
#include "tests/util/run_program.h"
#include "tests/util/test_support.h"

namespace {

// Far longer than a refusal takes; a blocked open never ends by itself.
constexpr int kHangMs = 20000;

TEST(InspectFifo, APictureThatIsAFifoIsRefusedAtOnce) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.File("fifo.bmp").c_str(), 0666), 0);
    Image scene(4, 4);
    ASSERT_TRUE(SaveBitmapFile(scene, folder.File("scene.bmp")));
    const std::vector<std::vector<std::string>> cases = {
        {"hash", "fifo.bmp"},
        {"find", "scene.bmp", "fifo.bmp"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0]);
        const ProgramRun run = RunProgram(VELMORA_INSPECT, args, folder.Folder(), kHangMs);
        EXPECT_EQ(run.status, 2) << "-1: it hung on the FIFO";
        EXPECT_NE(run.err.find("velmora-inspect: cannot read picture 'fifo.bmp'"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
    }
}

} // namespace
