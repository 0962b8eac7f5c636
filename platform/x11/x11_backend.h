#pragma once
// The X11 implementations of the platform interfaces, all on one connection.

#include <memory>
#include <string>

#include "platform/desktop.h"
#include "platform/hint_overlay.h"
#include "platform/input.h"
#include "platform/screen_access.h"
#include "platform/stop_key.h"
#include "platform/x11/x11_connection.h"

namespace platform::x11 {

std::unique_ptr<Desktop> MakeDesktop(std::shared_ptr<Connection> connection);
std::unique_ptr<Screen> MakeScreen(std::shared_ptr<Connection> connection);
// The screen without MIT-SHM, as on a remote display; for comparison.
std::unique_ptr<Screen> MakePlainScreen(std::shared_ptr<Connection> connection);
std::unique_ptr<Input> MakeInput(std::shared_ptr<Connection> connection);
// The hint ring; registers its window with the connection so the screen and
// the desktop above look through it.
std::unique_ptr<HintOverlay> MakeHintOverlay(std::shared_ptr<Connection> connection);
// The stop key on a connection of its own; null with the reason in `problem`
// when the display cannot be opened again.
std::unique_ptr<StopKey> MakeStopKey(std::string& problem);

} // namespace platform::x11
