// Opens the X display for the program, or falls back to the null platform.

#include <cstdlib>

#include <X11/extensions/XTest.h>

#include "platform/platform.h"
#include "platform/x11/x11_backend.h"
#include "util/log.h"

namespace platform {

std::unique_ptr<Platform> OpenPlatform() {
    static const Logger kLog("platform");
    std::string problem;
    auto connection = x11::Connection::Open(problem);
    if (!connection) {
        kLog.warning(problem);
        return OpenNullPlatform(problem);
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(connection->display(), &event, &error, &major, &minor)) {
        kLog.warning("the X server has no XTest extension: input cannot be synthesised");
    }
    auto p = std::make_unique<Platform>();
    p->desktop = x11::MakeDesktop(connection);
    p->screen = x11::MakeScreen(connection);
    p->input = x11::MakeInput(connection);
    p->clock = MakeSteadyClock();
    p->overlay = x11::MakeHintOverlay(connection);
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no Wayland session.
    p->waylandSession = wayland && *wayland;
    if (p->waylandSession) {
        kLog.info(std::string("a Wayland session (") + wayland +
                  "): only browsers started as X11 clients can be played");
    }
    std::string stopKeyProblem;
    p->stopKey = x11::MakeStopKey(stopKeyProblem);
    if (!p->stopKey) {
        kLog.warning(stopKeyProblem);
        p->stopKey = MakeNullStopKey();
    }
    return p;
}

} // namespace platform
