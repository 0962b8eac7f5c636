#pragma once
// The program's random numbers: RandomBelow reseeds from the calendar clock on
// every call and mirrors every second draw, so two calls in the same second
// still give different answers.

#include <ctime>
#include <functional>

// A number in 0..n-1. n = 0 (or below) logs "invalid random input" and gives
// 0; n above 30000 logs the same warning and still draws normally.
int RandomBelow(int n);

// Calendar seconds used for seeding; tests fix them. Null restores time().
void SetRandomClock(std::function<std::time_t()> clock);
// Starts the alternation afresh (the next draw is not mirrored).
void ResetRandomMirror();
