#pragma once
// The end-of-round numbers: tokens and score, read from the results dialog
// next to the frame stripes, or from the dialog's centre when that reads 0.

#include "util/context.h"

// Both read ctx.WindowCapture with the stripes' search at ctx.MatchTolerance;
// 0 when neither stripe template is found or nothing can be read.
int ReadRoundTokens(Context& ctx, Point origin);
int ReadRoundScore(Context& ctx, Point origin);
