// velmora-test-window: one top-level X window for the X11 tests. It paints a
// given picture, carries a given WM_CLASS, title, window type and pid, may
// let every click through (an empty input shape) or claim another desktop
// than the window manager gave it (_NET_WM_DESKTOP, set once mapped), and
// writes every button, motion and key event it receives, with the server's
// timestamp, as one line to the output file:
//   ready <window id>                  once mapped and painted
//   press|release <button> <x> <y> <time>
//   motion <x> <y> <time>
//   key-press|key-release <keysym> <time>
// Coordinates are the client area's. The program ends on SIGTERM.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "screen/image/bitmap_file.h"

namespace {

// Goes from options to an event loop. Parse fills Options or ends the program through Usage; main
// then takes a picture from a file or from Pattern, opens the output, and creates the window with
// its properties in place before the first map request, so that a window manager can read them
// when it first handles the window. The loop paints, logs and waits until OnSignal has set gStop.
// The flag announced keeps the ready line to one, written after an XSync, so a reader of the line
// finds the window already known to the server.
volatile std::sig_atomic_t gStop = 0;
// Only sets the flag: stdio and Xlib calls are not allowed in a signal handler, so closing down is
// left to the end of main.
void OnSignal(int) {
    gStop = 1;
}

// Only out must be given. With bmp set, the picture's size replaces width and height, while x and
// y still place the window.
struct Options {
    std::string cls = "VelmoraTest";
    std::string instance = "velmora-test";
    std::string title = "velmora test window";
    bool noTitle = false;
    int x = 0, y = 0, width = 600, height = 500;
    std::string type;
    long pid = -1; // -1: our own; 0: none
    std::string bmp;
    std::string out;
    bool undecorated = false;
    bool iconic = false;
    bool unmapped = false;
    bool noInput = false;
    std::string desktop; // a number, or "all"
};

[[noreturn]] void Usage() {
    std::fprintf(stderr,
                 "usage: velmora-test-window --out FILE [--class C] [--instance I] [--title T | "
                 "--no-title] [--geometry WxH+X+Y] [--type normal|dialog|dock|desktop|menu|"
                 "tooltip|notification|splash|toolbar] [--pid N] [--bmp FILE] [--undecorated] "
                 "[--iconic] [--unmapped] [--no-input] [--desktop N|all]\n");
    // Bad arguments end with 2; the later failures in main return 1.
    std::exit(2);
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the word after the option and moves i onto it, so the loop does not read it again
        // as an option. Call it once for each option that has a value.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
            }
            return argv[++i];
        };
        if (a == "--class") {
            o.cls = value();
        } else if (a == "--instance") {
            o.instance = value();
        } else if (a == "--title") {
            o.title = value();
        } else if (a == "--no-title") {
            o.noTitle = true;
        } else if (a == "--geometry") {
            const std::string g = value();
            // All four numbers must be there. A negative position keeps its plus sign:
            // "600x500+-10+20" gives x = -10, while "600x500-10+20" stops after two numbers and is
            // refused.
            if (std::sscanf(g.c_str(), "%dx%d+%d+%d", &o.width, &o.height, &o.x, &o.y) != 4) {
                Usage();
            }
        } else if (a == "--type") {
            o.type = value();
        } else if (a == "--pid") {
            // Text that is no number becomes 0, which means no pid property; any negative number
            // means our own pid.
            o.pid = std::atol(value().c_str());
        } else if (a == "--bmp") {
            o.bmp = value();
        } else if (a == "--out") {
            o.out = value();
        } else if (a == "--undecorated") {
            o.undecorated = true;
        } else if (a == "--iconic") {
            o.iconic = true;
        } else if (a == "--unmapped") {
            o.unmapped = true;
        } else if (a == "--no-input") {
            o.noInput = true;
        } else if (a == "--desktop") {
            o.desktop = value();
        } else {
            Usage();
        }
    }
    if (o.out.empty()) {
        Usage();
    }
    return o;
}

// A picture no two nearby pixels share: every row and column differs.
Image Pattern(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each channel wraps at 256 through the cast. Pixel (300, 2) has red 2102 mod 256 =
            // 54, green 10 + 3 = 13 and blue 906 mod 256 = 138. The x / 256 term changes green
            // where red and blue would repeat along a row.
            image.setPixel(x, y,
                           MakeColour(static_cast<std::uint8_t>(x * 7 + y),
                                      static_cast<std::uint8_t>(y * 5 + 3 * (x / 256)),
                                      static_cast<std::uint8_t>((x + y) * 3)));
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    Image picture = o.bmp.empty() ? Pattern(o.width, o.height) : LoadBitmapFile(o.bmp);
    if (picture.empty()) {
        std::fprintf(stderr, "velmora-test-window: cannot read %s\n", o.bmp.c_str());
        return 1;
    }
    const int width = o.bmp.empty() ? o.width : picture.width();
    const int height = o.bmp.empty() ? o.height : picture.height();

    FILE* out = std::fopen(o.out.c_str(), "w");
    if (!out) {
        std::perror(o.out.c_str());
        return 1;
    }
    // Line buffering hands each event to the file as its line ends, so a test polling the file
    // sees it while the window still runs. It has to be set before the first write.
    std::setvbuf(out, nullptr, _IOLBF, 0);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);

    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "velmora-test-window: no display\n");
        return 1;
    }
    const int screen = DefaultScreen(d);
    XSetWindowAttributes attrs{};
    attrs.background_pixel = BlackPixel(d, screen);
    // StructureNotifyMask brings the MapNotify and ExposureMask the Expose events that the loop
    // paints and announces on; the others bring the input it logs.
    attrs.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                       KeyPressMask | KeyReleaseMask | StructureNotifyMask;
    const Window w = XCreateWindow(d, RootWindow(d, screen), o.x, o.y, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWBackPixel | CWEventMask, &attrs);

    XClassHint hint{};
    // XClassHint wants writable char pointers and the options are const, hence the copies.
    std::string instance = o.instance, cls = o.cls;
    hint.res_name = instance.data();
    hint.res_class = cls.data();
    XSetClassHint(d, w, &hint);
    if (!o.noTitle) {
        // The title goes out twice, as the older WM_NAME and as the UTF-8 _NET_WM_NAME. With
        // --no-title neither property exists, which differs from an empty title.
        XStoreName(d, w, o.title.c_str());
        XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False),
                        XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(o.title.data()),
                        static_cast<int>(o.title.size()));
    }
    // Place the window where asked, not where the window manager likes.
    XSizeHints size{};
    // The US flags say the user chose the position and size, the P flags that the program did.
    // Window managers often overrule a program's position but tend to respect a user's.
    size.flags = USPosition | USSize | PPosition | PSize;
    size.x = o.x;
    size.y = o.y;
    size.width = width;
    size.height = height;
    XSetWMNormalHints(d, w, &size);
    XWMHints wm{};
    wm.flags = InputHint | StateHint;
    wm.input = True;
    // A window manager reads the initial state when the window is first mapped, so these hints
    // must be set before XMapWindow.
    wm.initial_state = o.iconic ? IconicState : NormalState;
    XSetWMHints(d, w, &wm);
    if (o.pid != 0) {
        // Xlib takes format 32 property data as an array of long, even where long has 64 bits. The
        // type, motif and desktop values further down follow the same rule; an int here would make
        // Xlib read past it.
        const long pid = o.pid < 0 ? static_cast<long>(getpid()) : o.pid;
        XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    }
    if (!o.type.empty()) {
        // The option is upper-cased onto the prefix: "dialog" becomes _NET_WM_WINDOW_TYPE_DIALOG.
        // The word is not checked against the usage list, and an unknown one simply makes a new
        // atom.
        std::string name = "_NET_WM_WINDOW_TYPE_";
        for (char c : o.type) {
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        const Atom type = XInternAtom(d, name.c_str(), False);
        XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
    }
    if (o.undecorated) {
        const long motif[5] = {2, 0, 0, 0, 0}; // decorations flag set, none wanted
        const Atom a = XInternAtom(d, "_MOTIF_WM_HINTS", False);
        // The property's type is the same atom as its name, as is the custom for Motif hints.
        XChangeProperty(d, w, a, a, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(motif), 5);
    }

    if (o.noInput) {
        // Setting the input shape to zero rectangles leaves no point that takes the pointer, so
        // clicks go to whatever lies below. The bounding shape is untouched and the window stays
        // visible.
        XShapeCombineRectangles(d, w, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    }
    // After the window manager has placed the window, so that it stays shown.
    auto claimDesktop = [&] {
        if (o.desktop.empty()) {
            return;
        }
        // 0xFFFFFFFF is the window manager convention for a window on all desktops; otherwise the
        // text is a desktop number counted from 0.
        const long desktop = o.desktop == "all" ? 0xFFFFFFFFL : std::atol(o.desktop.c_str());
        XChangeProperty(d, w, XInternAtom(d, "_NET_WM_DESKTOP", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&desktop), 1);
        // Waits until the server has the property, since both callers write the ready line right
        // after this.
        XSync(d, False);
    };

    // The picture in the server's pixel format, painted on every exposure.
    Visual* visual = DefaultVisual(d, screen);
    // One 32-bit word per pixel, laid out as 0x00RRGGBB: red 18, green 52, blue 86 gives 0x123456.
    // This needs a default visual with those colour masks and 32 bits per pixel.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Colour c = picture.pixel(x, y);
            pixels[static_cast<std::size_t>(y) * width + x] =
                (static_cast<std::uint32_t>(RedOf(c)) << 16) |
                (static_cast<std::uint32_t>(GreenOf(c)) << 8) | BlueOf(c);
        }
    }
    // The image only points into the vector, so pixels must neither be resized nor go away while
    // the image is in use. The 0 at the end lets Xlib work out the row length.
    XImage* image =
        XCreateImage(d, visual, static_cast<unsigned>(DefaultDepth(d, screen)), ZPixmap, 0,
                     reinterpret_cast<char*>(pixels.data()), static_cast<unsigned>(width),
                     static_cast<unsigned>(height), 32, 0);
    GC gc = XCreateGC(d, w, 0, nullptr);

    if (!o.unmapped) {
        XMapWindow(d, w);
    }
    // Waits until the server has handled creation and properties, so that an id announced before
    // any mapping already names a finished window.
    XSync(d, False);
    // A window that will not be shown is ready at once; a shown one once it
    // is mapped and painted (a covered one may never see an exposure).
    bool announced = o.unmapped || o.iconic;
    if (announced) {
        std::fprintf(out, "ready 0x%lx\n", w);
    }
    // A window manager still starting up may miss the first map request.
    int unmappedTicks = 0;
    const int fd = ConnectionNumber(d);
    while (!gStop) {
        // Empties Xlib's own queue before select. Events already read from the connection no
        // longer make fd readable, so waiting with some still queued would delay them. XPending
        // also sends off buffered requests.
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            switch (e.type) {
            case MapNotify:
                // Paints at once instead of waiting for an exposure, then syncs, so the picture is
                // drawn before a test reads the ready line and captures the window.
                XPutImage(d, w, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
                XSync(d, False);
                if (!announced) {
                    claimDesktop();
                    std::fprintf(out, "ready 0x%lx\n", w);
                    announced = true;
                }
                break;
            case Expose:
                // Source and target use the same coordinates, so an exposure of 20x10 at 100,50
                // restores just that part of the picture.
                XPutImage(d, w, gc, image, e.xexpose.x, e.xexpose.y, e.xexpose.x, e.xexpose.y,
                          static_cast<unsigned>(e.xexpose.width),
                          static_cast<unsigned>(e.xexpose.height));
                // Whichever of MapNotify and Expose comes first makes the announcement; the other
                // then only paints.
                if (!announced) {
                    XSync(d, False);
                    claimDesktop();
                    std::fprintf(out, "ready 0x%lx\n", w);
                    announced = true;
                }
                break;
            case ButtonPress:
            case ButtonRelease:
                std::fprintf(out, "%s %u %d %d %lu\n", e.type == ButtonPress ? "press" : "release",
                             e.xbutton.button, e.xbutton.x, e.xbutton.y, e.xbutton.time);
                break;
            case MotionNotify:
                std::fprintf(out, "motion %d %d %lu\n", e.xmotion.x, e.xmotion.y, e.xmotion.time);
                break;
            case KeyPress:
            case KeyRelease: {
                // Index 0 is the key without modifiers, so Shift+A is logged as Shift_L and then
                // "a", not "A".
                const KeySym sym = XLookupKeysym(&e.xkey, 0);
                const char* name = XKeysymToString(sym);
                std::fprintf(out, "%s %s %lu\n", e.type == KeyPress ? "key-press" : "key-release",
                             name ? name : "?", e.xkey.time);
                // A keysym without a name is written as "?", which keeps the line at three fields.
                break;
            }
            default:
                break;
            }
        }
        // Both the set and the timeout are rebuilt on each pass because select may change them.
        // The 50 ms limit also bounds how long a signal that lands just before the wait goes
        // unnoticed.
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval tv{0, 50000};
        if (select(fd + 1, &set, nullptr, nullptr, &tv) == 0 && !announced &&
            ++unmappedTicks % 40 == 0) {
            // Only waits that time out before the announcement are counted, so the map request is
            // repeated after every 40 quiet waits of 50 ms, about two seconds. Mapping a window
            // that is already mapped does nothing.
            XMapWindow(d, w);
            XFlush(d);
        }
    }
    // XDestroyImage would otherwise free the data along with the image.
    image->data = nullptr; // the vector owns the pixels
    XDestroyImage(image);
    XFreeGC(d, gc);
    XDestroyWindow(d, w);
    XCloseDisplay(d);
    std::fclose(out);
    return 0;
}
