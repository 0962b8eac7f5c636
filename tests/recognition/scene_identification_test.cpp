// Scene identification: the two hashed regions, the scene list lookup and
// the resolved name that is kept while the scene stays.

#include "tests/recognition/region_forge.h"
#include "tests/recognition/scan_fixture.h"
#include "tests/util/test_support.h"

namespace {

constexpr std::uint32_t kRegionBScene = 0x850c7245;

class SceneIdTest : public ScanTest {
  protected:
    SceneIdTest() { game.slots.IdentifyScene = nullptr; }

    // Puts up the scene, possibly repainted, and locates it; the scan itself
    // answers blank here, as its identification slot is empty.
    void ShowScene(const std::function<void(Image&, Point)>& repaint = {}) {
        Image picture = ComposeScreen(ctx.Templates, Composed(6));
        const Point o = DefaultOrigin(6);
        if (repaint) {
            repaint(picture, o);
        }
        ShowPicture(picture);
        ScanUntilLocated();
        ASSERT_EQ(ctx.GamePhase, 6);
    }
    // Repaints the shown window in place and scans once, staying located.
    void RepaintScene(const std::function<void(Image&, Point)>& repaint) {
        Image picture = ComposeScreen(ctx.Templates, Composed(6));
        repaint(picture, DefaultOrigin(6));
        *desk.Pixels(window) = picture;
        game.ScanScreen();
        ASSERT_EQ(ctx.GamePhase, 6);
    }
    std::string IdOf(const Rect& region) {
        const Point o = Origin();
        return RegionSceneId(ctx.WindowCapture,
                             {o.x + region.x1, o.y + region.y1, o.x + region.x2, o.y + region.y2});
    }
    std::string Identify() { return IdentifyScene(game, list); }

    TempFolder temp;
    SceneList list{temp.File("mps.txt")};
};

std::string Replaced(std::string text, const std::string& id) {
    for (auto at = text.find("{A}"); at != std::string::npos; at = text.find("{A}")) {
        text.replace(at, 3, id);
    }
    return text;
}

struct LookupCase {
    const char* name;
    const char* list;  // {A}: the scene's region A id; null: no file
    const char* scene; // {A} as above
    bool resolved;
};

class SceneLookup : public SceneIdTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(SceneLookup, FirstLineWithTheIdAndAColonNamesTheScene) {
    const LookupCase& c = GetParam();
    ShowScene();
    const std::string a = IdOf(skin::kSceneIdRegionA);
    ASSERT_NE(a, "unknown");
    if (c.list) {
        temp.Write("mps.txt", Replaced(c.list, a));
    }
    const std::string scene = Replaced(c.scene, a);
    EXPECT_EQ(Identify(), scene);
    EXPECT_EQ(ctx.CurrentScene, scene);
    EXPECT_EQ(ctx.SceneResolved, c.resolved);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SceneLookup,
    ::testing::Values(
        LookupCase{"FirstOfTwoIds", "Park:{A},0x12345678\n", "Park", true},
        LookupCase{"SecondOfTwoIds", "Park:0x12345678,{A}\n", "Park", true},
        LookupCase{"EmptyName", ":{A}\n", "", true},
        LookupCase{"LineWithoutColonSkipped", "Foo {A}\nBar:{A}\nBaz:{A}\n", "Bar", true},
        LookupCase{"CommentsAndCrLf", "# scenes\r\n\r\nHall 0x1:{A}\r\n", "Hall 0x1", true},
        LookupCase{"NoLineForTheId", "Park:0x12345678\n", "{A}", false},
        LookupCase{"MissingFile", nullptr, "{A}", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneIdTest, RegionBOverridesRegionA) {
    ShowScene([](Image& picture, Point o) {
        const Rect b = skin::kSceneIdRegionB;
        ASSERT_TRUE(ForgeRegionHash(picture, {o.x + b.x1, o.y + b.y1, o.x + b.x2, o.y + b.y2},
                                    kRegionBScene));
    });
    temp.Write("mps.txt", "Tower:0x850c7245\n");
    EXPECT_EQ(Identify(), "Tower");
    EXPECT_TRUE(ctx.SceneResolved);
}

// The pack's own list names what the data folder's list does not; the data
// folder's list wins where both name the scene, and a pack without a list
// leaves the raw id without a word in the log.
TEST_F(SceneIdTest, PackListNamesScenesTheDataListDoesNot) {
    struct Case {
        const char* name;
        const char* dataList; // {A}: the scene's region A id
        const char* packList; // null: the pack holds no list
        const char* scene;
    };
    const Case cases[] = {
        {"only the pack names it", "Park:0x12345678\n", "Cellar:{A}\n", "Cellar"},
        {"both name it", "Park:{A}\n", "Cellar:{A}\n", "Park"},
        {"no pack list", "Park:0x12345678\n", nullptr, "{A}"},
        {"neither names it", "Park:0x12345678\n", "Cellar:0x9abcdef0\n", "{A}"},
    };
    ShowScene();
    const std::string a = IdOf(skin::kSceneIdRegionA);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.CurrentScene = "unknown";
        TempFolder pack;
        temp.Write("mps.txt", Replaced(c.dataList, a));
        if (c.packList) {
            pack.Write("mps.txt", Replaced(c.packList, a));
        }
        SceneList packList{pack.File("mps.txt")};
        LogCatcher log;
        EXPECT_EQ(IdentifyScene(game, list, &packList), Replaced(c.scene, a));
        EXPECT_EQ(log.CountContaining("mps.txt"), 0);
        EXPECT_EQ(SceneIdIn(ctx.WindowCapture, Origin()), a);
    }
}

TEST_F(SceneIdTest, ResolvedSceneIsNotLookedUpAgain) {
    ShowScene();
    const std::string a = IdOf(skin::kSceneIdRegionA);
    temp.Write("mps.txt", "Park:" + a + "\n");
    EXPECT_EQ(Identify(), "Park");
    temp.Write("mps.txt", "Garden:" + a + "\n");
    Identify();
    EXPECT_EQ(ctx.CurrentScene, "Park");
    // Leaving the scene forgets the name; the next visit reads the list again.
    ctx.CurrentScene = "unknown";
    EXPECT_EQ(Identify(), "Garden");
}

TEST_F(SceneIdTest, UnresolvedSceneIsLookedUpOnEveryCall) {
    ShowScene();
    const std::string a = IdOf(skin::kSceneIdRegionA);
    LogCatcher log;
    for (int call = 0; call < 3; ++call) {
        EXPECT_EQ(Identify(), a);
    }
    // One line says why, not one per tick.
    EXPECT_EQ(log.CountContaining("mps.txt"), 1);
    temp.Write("mps.txt", "Park:" + a + "\n");
    EXPECT_EQ(Identify(), "Park");
}

// Once region A cannot be hashed, only a resolved name that carries "0x"
// keeps the scene known.
TEST_F(SceneIdTest, ResolvedNameWithHexIsKeptWhenRegionAFails) {
    struct Case {
        std::string name;
        std::string expected;
    };
    for (const Case& c : {Case{"Hall 0x1", "Hall 0x1"}, Case{"Park", "unknown"}}) {
        SCOPED_TRACE(c.name);
        ctx.CurrentScene = "unknown";
        ShowScene();
        temp.Write("mps.txt", c.name + ":" + IdOf(skin::kSceneIdRegionA) + "\n");
        ASSERT_EQ(Identify(), c.name);

        RepaintScene([](Image& picture, Point o) {
            const Rect a = skin::kSceneIdRegionA;
            ASSERT_TRUE(ForgeRegionHash(picture, {o.x + a.x1, o.y + a.y1, o.x + a.x2, o.y + a.y2},
                                        0xFFFFFFFF));
        });
        ASSERT_EQ(IdOf(skin::kSceneIdRegionA), "unknown");
        EXPECT_EQ(Identify(), c.expected);
        EXPECT_EQ(ctx.CurrentScene, c.name);
    }
}

// A list far bigger than any real one is refused once, with its size, and a
// smaller list put in its place is read again.
TEST(SceneListFile, OversizeListIsRefusedOnceThenReadWhenFixed) {
    TempFolder temp;
    const std::uint64_t bigBytes = 64ull << 20;
    temp.WriteSparse("mps.txt", bigBytes, "Park:0x12345678\n");
    SceneList list{temp.File("mps.txt")};
    {
        LogCatcher log;
        EXPECT_EQ(list.Lookup("0x12345678"), std::nullopt);
        EXPECT_EQ(list.Lookup("0x12345678"), std::nullopt);
        EXPECT_EQ(log.CountContaining(temp.File("mps.txt")), 1);
        EXPECT_EQ(log.CountContaining(std::to_string(bigBytes) + " bytes"), 1);
    }
    temp.Write("mps.txt", "Park:0x12345678\r\nHall:0x9\n");
    EXPECT_EQ(list.Lookup("0x12345678"), "Park");
    EXPECT_EQ(list.Lookup("0x9"), "Hall");
}

// A list that is not single-byte text is not read at all, and one that is
// empty or holds mostly other lines is said to be so; each once, not on every
// tick, and again when the file changes to another fault.
TEST(SceneListFile, FaultyListIsReportedOnce) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* logged;
        std::optional<std::string> park; // what 0x12345678 looks up to
    };
    const Case cases[] = {
        {"UTF-16", std::string("\xFF\xFEP\0a\0r\0k\0:\0", 12),
         "is not plain text (UTF-16 text); not read", std::nullopt},
        {"a control byte", "Park:0x12345678\n\x1B[0m\n",
         "is not plain text (control byte 0x1B on line 2); not read", std::nullopt},
        {"empty", "", "is an empty list", std::nullopt},
        {"an error page", "<html>\n<title>404</title>\nPark:0x12345678\n</html>\n",
         "is not a scene list: 3 of 4 lines are not \"name:ids\" lines, the first at line 1 "
         "\"<html>\"",
         "Park"},
    };
    TempFolder temp;
    SceneList list{temp.File("mps.txt")};
    for (const Case& c : cases) {
        temp.Write("mps.txt", c.bytes);
        LogCatcher log;
        for (int tick = 0; tick < 3; ++tick) {
            EXPECT_EQ(list.Lookup("0x12345678"), c.park) << c.name;
        }
        EXPECT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_EQ(log.CountContaining("scene list " + temp.File("mps.txt") + " " + c.logged), 1)
            << c.name;
    }
    temp.Write("mps.txt", "Park:0x12345678\n");
    LogCatcher log;
    EXPECT_EQ(list.Lookup("0x12345678"), "Park");
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
