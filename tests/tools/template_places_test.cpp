// The table of where screens show their templates agrees with the template
// catalogue, so crops taken at those places have the catalogue's sizes.

#include <gtest/gtest.h>

#include <set>

#include "screen/image/template_places.h"

namespace {

TEST(TemplatePlaces, EveryPlaceIsACatalogueTemplateAtTheCatalogueCentreWhenFixed) {
    for (const ShownTemplate& row : TemplatePlaces()) {
        SCOPED_TRACE(row.templateNumber);
        const TemplateInfo* info = FindKnownTemplate(row.templateNumber);
        ASSERT_NE(info, nullptr);
        if (info->place == TemplatePlace::Fixed) {
            EXPECT_EQ(row.centre, info->centre);
        }
        // A searched template whose catalogue centre is the default point has no place of its own.
        // Only such a template may have a search rectangle wider than one pixel.
        const bool floats = info->place == TemplatePlace::Searched && info->centre == Point{};
        EXPECT_TRUE(floats || row.searchRect.width() <= 1)
            << "a template with a place of its own is cropped there, not sought";
    }
}

TEST(TemplatePlaces, EveryKindHasOneAnchorAndItsVariantsOwnTheirs) {
    const std::vector<ScreenKind> kinds = ScreenKinds();
    ASSERT_FALSE(kinds.empty());
    for (const ScreenKind& kind : kinds) {
        SCOPED_TRACE(std::to_string(kind.phase) + "/" + std::to_string(kind.variant));
        const std::vector<ShownTemplate> shown = TemplatesShownOn(kind);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front().role, PlaceRole::Anchor);
        // insert reports false for a number already in the set, so a template listed twice on one
        // screen fails at its second row.
        std::set<int> numbers;
        for (const ShownTemplate& row : shown) {
            EXPECT_TRUE(numbers.insert(row.templateNumber).second) << row.templateNumber;
        }
    }
    // Variant 7 has its own anchor, 340, while the unknown variant 99 falls back to 301. A phase
    // without anchors gives nothing.
    EXPECT_EQ(AnchorAt(6, 7)->templateNumber, 340);
    EXPECT_EQ(AnchorAt(6, 99)->templateNumber, 301);
    EXPECT_EQ(AnchorAt(22, 2)->templateNumber, 306);
    EXPECT_FALSE(AnchorAt(0, 0));
}

TEST(TemplatePlaces, AnElementTakesItsPhasesPlaceElseItsUsualOne) {
    // The second argument decides the place: 5 has one of its own, while 16 and 7 both get the
    // usual 0, 60.
    EXPECT_EQ(ElementAt(17, 5)->centre, (Point{20, -58}));
    EXPECT_EQ(ElementAt(17, 16)->centre, (Point{0, 60}));
    EXPECT_EQ(ElementAt(17, 7)->centre, (Point{0, 60}));
    EXPECT_FALSE(ElementAt(3, 6));
}

} // namespace
