#pragma once
// The numbered timers of the main dialog and the small interface the front
// end implements to run them: Qt with QTimer, Win32 with SetTimer, the tests
// with a hand-driven fake. The host calls PlayController::OnTimer when one
// fires.

#include <cstdint>

namespace play {

// The dialog's timers, by the numbers the window system knows them by.
enum class PlayTimer : int {
    Tray = 103,         // once, 100 ms after a minimise: hide to the tray
    Monitor = 104,      // game search status and the monitor's scan
    Play = 105,         // one play tick and the stop rules
    PlayTime = 106,     // the chosen play time has run out
    Clock = 107,        // the elapsed-time line, every second
    ClockEnable = 108,  // once, 60 s after start-up: the clock line may be written
    Front = 109,        // keeps the game window in front while playing
    DeferredHint = 110, // shows a plan's targets once the plan has finished
    DeferredPlay = 112, // clicks a plan's targets once the plan has finished
    StopKey = 113,      // looks for a press of the stop key
};
// The highest number of the loop's timers.
constexpr PlayTimer kLastPlayTimer = PlayTimer::StopKey;

class TimerHost {
  public:
    virtual ~TimerHost() = default;
    // Arms timer id to fire every periodMs until killed; arming a running
    // timer replaces its period and starts counting afresh.
    virtual void SetTimer(PlayTimer id, std::uint32_t periodMs) = 0;
    // Stops timer id; a timer that is not running is left alone.
    virtual void KillTimer(PlayTimer id) = 0;
};

} // namespace play
