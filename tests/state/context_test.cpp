/*
 * Pins the values a new Context holds before settings or a screen are read; LoadSettings is
 * expected to give the same play speed and play time when their keys are missing.
 */
#include <gtest/gtest.h>

#include "state/context.h"

TEST(Context, StartsWithTheSystemsInitialValues) {
    Context ctx;
    EXPECT_EQ(ctx.GamePhase, 0);
    EXPECT_EQ(ctx.CurrentScene, "unknown");
    EXPECT_EQ(ctx.PlaySpeed, 2);
    EXPECT_TRUE(ctx.AlwaysHint);
    EXPECT_TRUE(ctx.AlwaysOnTop);
    EXPECT_TRUE(ctx.AlwaysPlayAgain);
    EXPECT_EQ(ctx.PlayTime, 6);
    EXPECT_EQ(ctx.PuzzlePieceCount, 28);
    EXPECT_EQ(ctx.PuzzlePicture, -1);
    EXPECT_FALSE(ctx.PlanRunning.load());
    for (const Point& p : ctx.TargetPoints) {
        EXPECT_EQ(p, kNoPoint);
    }
    EXPECT_EQ(BlankSignature, std::string(39, '.'));
}
