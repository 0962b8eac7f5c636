/*
 * Starts each Context with all its target slots at kNoPoint.
 */
#include "state/context.h"

Context::Context() {
    TargetPoints.fill(kNoPoint);
}
