// velmora-practice: serves the practice game on 127.0.0.1 for a browser.
// The page (practice/web/index.html) shows the game area's picture and
// reports presses and drags; the game's rules live in PracticeGame. Every
// press and every change of screen goes to the log, and /state tells the
// totals and the page's zoom, so a test can compare them with what velmora
// counted and did.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "practice/practice_game.h"
#include "screen/image/bitmap_file.h"
#include "util/executable.h"

namespace {

// Answers one small HTTP request per connection from the state of a single shared game. main reads
// the options, opens the loopback socket, checks the pack and then hands each accepted connection
// to its own thread, where Handle reads the request head, ParseRequest splits it and Route picks
// the answer by path. The threads share the game and the page's zoom under one mutex and the log
// under another. Where both are needed the game's mutex is taken first. Time reaches the game only
// through the version and press requests, so without them a screen that waits on the clock stays
// put.
struct Options {
    int port = 8737;
    std::string pack;
    std::string page;
    std::string log;
    std::string portFile;
};

// "x,y": how /state writes a point.
std::string PointPair(Point p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// A request line's path and its query as key-value pairs.
struct Request {
    std::string method;
    std::string path;
    std::map<std::string, std::string> query;
};

// Takes only the request line apart: "GET /press?x1=3&y1=4 HTTP/1.1" gives the path "/press" and
// the query x1 = "3", y1 = "4". Values stay as sent, without percent decoding. A head with fewer
// than two words gives nullopt.
std::optional<Request> ParseRequest(const std::string& head) {
    std::istringstream in(head);
    Request r;
    std::string target;
    if (!(in >> r.method >> target)) {
        return std::nullopt;
    }
    const std::size_t mark = target.find('?');
    // Without a question mark, mark is npos and substr takes the whole target.
    r.path = target.substr(0, mark);
    if (mark != std::string::npos) {
        std::istringstream query(target.substr(mark + 1));
        for (std::string pair; std::getline(query, pair, '&');) {
            const std::size_t eq = pair.find('=');
            // A pair without an equals sign is dropped; when a key comes twice, the later value
            // wins.
            if (eq != std::string::npos) {
                r.query[pair.substr(0, eq)] = pair.substr(eq + 1);
            }
        }
    }
    return r;
}

// A missing key and a value that is not wholly a number both give nullopt, so callers need one
// check. "-3" gives -3, while "12px", "+5", an empty value and a number too large for int are
// refused.
std::optional<int> IntOf(const Request& r, const std::string& key) {
    auto it = r.query.find(key);
    if (it == r.query.end()) {
        return std::nullopt;
    }
    int value = 0;
    const char* end = it->second.data() + it->second.size();
    auto [p, ec] = std::from_chars(it->second.data(), end, value);
    if (ec != std::errc() || p != end) {
        return std::nullopt;
    }
    return value;
}

class Server {
  public:
    Server(const Options& options, TemplatePack& pack)
        : options_(options), pack_(pack), game_(std::make_unique<practice::PracticeGame>(pack)) {
        if (!options.log.empty()) {
            log_.open(options.log, std::ios::app);
            if (!log_) {
                std::fprintf(stderr, "velmora-practice: cannot write the log %s\n",
                             options.log.c_str());
            }
        }
        Log("round 1 begins with the start dialog");
    }

    // Owns fd from here on: both ways out close it, and nothing else does.
    void Handle(int fd) {
        timeval timeout{5, 0};
        // A connection that stays silent for five seconds makes recv fail, which ends the read
        // loop and lets the thread finish.
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        std::string head;
        char buffer[2048];
        // The whole head is searched after each read, so a blank line split over two reads is
        // still found. The size is tested before reading, so the head can pass 16384 by almost one
        // buffer: 16383 bytes plus 2048 more.
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                // Whatever arrived before the end, error or timeout is still parsed below.
                break;
            }
            head.append(buffer, static_cast<std::size_t>(n));
        }
        // A connection opened and never used ends here, without a log line or an answer.
        if (head.empty()) {
            close(fd);
            return;
        }
        const auto request = ParseRequest(head);
        if (!request) {
            Log("bad request: no request line");
            Send(fd, 400, "text/plain", "bad request\n");
        } else {
            Route(fd, *request);
        }
        close(fd);
    }

  private:
    // Each path sends exactly one response. Branches that touch the game or the zoom take mutex_
    // themselves, or leave that to StateText.
    void Route(int fd, const Request& r) {
        if (r.path == "/" || r.path == "/index.html") {
            // Read from disk at every request, so a changed page shows on the next reload without
            // restarting the server.
            std::ifstream in(options_.page, std::ios::binary);
            if (!in) {
                Log("page not found: " + options_.page);
                Send(fd, 404, "text/plain", "page not found\n");
                return;
            }
            std::ostringstream text;
            text << in.rdbuf();
            Send(fd, 200, "text/html; charset=utf-8", text.str());
        } else if (r.path == "/screen.bmp") {
            std::string picture;
            {
                // Held for drawing and encoding only; the inner block releases it before the
                // picture is sent, so a slow reader of this large answer does not hold up presses.
                std::lock_guard<std::mutex> lock(mutex_);
                picture = EncodeBitmap(game_->Render());
            }
            Send(fd, 200, "image/bmp", picture);
        } else if (r.path == "/version") {
            std::lock_guard<std::mutex> lock(mutex_);
            // Comes before the version is read, so a change of screen caused by time is already in
            // this answer.
            Tick();
            Send(fd, 200, "text/plain", std::to_string(game_->version()) + "\n");
        } else if (r.path == "/state") {
            Send(fd, 200, "text/plain", StateText());
        } else if (r.path == "/restart") {
            // A test that wants the first scene again, without a whole round of play.
            std::lock_guard<std::mutex> lock(mutex_);
            const int version = game_->version();
            game_ = std::make_unique<practice::PracticeGame>(pack_);
            // The new game starts its own count, so the old version plus one is added to it. After
            // version 7 it gains 8 and is past 7, and a page that still shows the old game reloads
            // its picture.
            game_->SkipVersions(version + 1);
            Log("restart: round 1 begins with the start dialog");
            Send(fd, 200, "text/plain", std::to_string(game_->version()) + "\n");
        } else if (r.path == "/press") {
            const auto x1 = IntOf(r, "x1"), y1 = IntOf(r, "y1"), x2 = IntOf(r, "x2"),
                       y2 = IntOf(r, "y2");
            // A click needs all four as well, with both points the same.
            if (!x1 || !y1 || !x2 || !y2) {
                Log("bad press request: " + r.path + " without four whole numbers");
                Send(fd, 400, "text/plain", "x1, y1, x2 and y2 are whole numbers\n");
                return;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            // A screen change that is due by time happens first, so the press is judged against
            // the screen that is then current.
            Tick();
            const auto upX = IntOf(r, "upx"), upY = IntOf(r, "upy");
            // Where the press landed on the desktop, as the browser saw it.
            if (const auto sx = IntOf(r, "sx"), sy = IntOf(r, "sy"); sx && sy) {
                Log("screen: pressed at " + std::to_string(*sx) + "," + std::to_string(*sy));
            }
            // These two are optional and only logged; the press itself uses x2 and y2 as its
            // release point.
            if (upX && upY) {
                Log("note: the browser stamped the release at " + std::to_string(*upX) + "," +
                    std::to_string(*upY) + ", away from where the button was last held (" +
                    std::to_string(*x2) + "," + std::to_string(*y2) + ")");
            }
            Report(game_->Press({*x1, *y1}, {*x2, *y2}));
            // The version after the press tells the page at once whether to reload the picture.
            Send(fd, 200, "text/plain", std::to_string(game_->version()) + "\n");
        } else if (r.path == "/outside") {
            const auto x = IntOf(r, "x"), y = IntOf(r, "y");
            if (!x || !y) {
                Log("bad outside request: x and y are not whole numbers");
                Send(fd, 400, "text/plain", "x and y are whole numbers\n");
                return;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            Report(game_->PressOutside({*x, *y}));
            Send(fd, 200, "text/plain", std::to_string(game_->version()) + "\n");
        } else if (r.path == "/zoom") {
            const auto percent = IntOf(r, "percent");
            // The empty case is tested first, since the comparisons read the value.
            if (!percent || *percent < kMinZoomPercent || *percent > kMaxZoomPercent) {
                Log("bad zoom request: percent is not a whole number from 25 to 500");
                Send(fd, 400, "text/plain", "percent is a whole number from 25 to 500\n");
                return;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            // Logged on change only, so a page may report the same zoom repeatedly without filling
            // the log.
            if (*percent != zoomPercent_) {
                zoomPercent_ = *percent;
                Log("page zoom " + std::to_string(zoomPercent_) + " percent");
            }
            Send(fd, 200, "text/plain", "ok\n");
        } else {
            Send(fd, 404, "text/plain", "not found\n");
        }
    }

    // Takes mutex_ itself, so a caller must not hold it: std::mutex cannot be locked twice by one
    // thread. Each line is a name, a space and the value. The buttons line holds any number of
    // points, and is the bare word when the screen has none.
    std::string StateText() {
        std::lock_guard<std::mutex> lock(mutex_);
        const practice::PracticeTotals& t = game_->totals();
        std::ostringstream out;
        out << "round " << game_->round() << "\n"
            << "screen " << practice::ScreenName(game_->screen()) << "\n"
            << "score " << game_->roundScore() << "\n"
            << "rounds_finished " << t.roundsFinished << "\n"
            << "last_round_score " << t.lastRoundScore << "\n"
            << "best_round_score " << t.bestRoundScore << "\n"
            << "last_round_tokens " << t.lastRoundTokens << "\n"
            << "tokens_total " << t.tokensTotal << "\n"
            << "presses " << t.presses << "\n"
            << "missed_presses " << t.missedPresses << "\n"
            << "outside_presses " << t.outsidePresses << "\n"
            << "items_found " << t.itemsFound << "\n"
            << "minigames_solved " << t.miniGamesSolved << "\n"
            << "page_zoom " << zoomPercent_ << "\n"
            << "scene_origin " << PointPair(practice::PracticeGame::SceneOriginInArea()) << "\n"
            << "buttons";
        for (const Point c : game_->ButtonCentres()) {
            out << " " << PointPair(c);
        }
        out << "\n";
        return out.str();
    }

    // Lets the game move on by time; the page asks for the version often.
    void Tick() {
        // The steady clock does not jump when the system time is set, so the intervals the game
        // measures stay true. The caller holds mutex_.
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        const std::string line =
            game_->Tick(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
        if (!line.empty()) {
            Log("time: " + line);
        }
    }

    void Report(const practice::HitResult& hit) {
        Log(std::string(practice::HitName(hit.kind)) + ": " + hit.line);
    }

    // Called both with and without mutex_ held, so it has its own mutex and must never take
    // mutex_. The line goes to stderr and, when a log file is open, to that file too.
    void Log(const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex_);
        const auto now = std::chrono::system_clock::now();
        const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
        std::tm parts{};
        // The stamp is in UTC. The reentrant form fills a local struct instead of one shared by
        // all threads.
        gmtime_r(&seconds, &parts);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%H:%M:%S", &parts);
        const std::string text = std::string(stamp) + " " + line + "\n";
        std::fputs(text.c_str(), stderr);
        if (log_) {
            // Flushed line by line, so a test can read the file while the server runs.
            log_ << text << std::flush;
        }
    }

    // Content-Length and the close header mark the end of the answer, one per connection. no-store
    // keeps the browser from showing an earlier picture or version from its cache. A status other
    // than 200 and 404 gets the reason "Bad Request".
    static void Send(int fd, int status, const std::string& type, const std::string& body) {
        const char* reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Bad Request";
        std::string out = "HTTP/1.1 " + std::to_string(status) + " " + reason +
                          "\r\nContent-Type: " + type +
                          "\r\nCache-Control: no-store\r\nConnection: close\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n" + body;
        std::size_t sent = 0;
        // send may take only part of the data, so the loop goes on from the first unsent byte.
        while (sent < out.size()) {
            const ssize_t n = send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            // The client is gone or the socket failed: the rest is dropped, and Handle closes the
            // socket.
            if (n <= 0) {
                return;
            }
            sent += static_cast<std::size_t>(n);
        }
    }

    // The page reports the browser's zoom, so a test can tell it was reset.
    static constexpr int kMinZoomPercent = 25;
    // The error texts in Route spell out 25 and 500, so they have to change together with these
    // limits.
    static constexpr int kMaxZoomPercent = 500;

    Options options_;
    // Guards game_, including its replacement by /restart, and zoomPercent_. Drawing uses the pack
    // under it too.
    std::mutex mutex_;
    TemplatePack& pack_;
    // Replaced whole by /restart.
    std::unique_ptr<practice::PracticeGame> game_;
    // Kept outside the game, so /restart leaves it as it is.
    int zoomPercent_ = 0; // 0 until the page tells
    // Keeps lines from different threads whole and in the same order on stderr and in the file.
    std::mutex logMutex_;
    std::ofstream log_;
};

// Returns the exit code for a bad command line, so main can return the call directly.
int Usage() {
    std::fprintf(stderr, "usage: velmora-practice [--port N] [--pack DIR] [--page FILE] "
                         "[--log FILE] [--port-file FILE]\n"
                         "  serves the practice game on http://127.0.0.1:N/ (port 0: any "
                         "free port, written to the port file)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    options.pack = ExecutableDirectory() + "pack";
    // Joined without a separator, so the directory has to end in one.
    options.page = ExecutableDirectory() + "practice-web/index.html";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so a last argument standing alone gets the usage text,
        // whatever it is.
        if (i + 1 >= argc) {
            return Usage();
        }
        const std::string value = argv[++i];
        if (arg == "--port") {
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), options.port);
            // The whole value must be a number: "80x" stops before the end and is refused. The
            // range check keeps the later cast to 16 bits from changing the port.
            if (ec != std::errc() || p != value.data() + value.size() || options.port < 0 ||
                options.port > 65535) {
                std::fprintf(stderr, "velmora-practice: bad port %s\n", value.c_str());
                return 2;
            }
        } else if (arg == "--pack") {
            options.pack = value;
        } else if (arg == "--page") {
            options.page = value;
        } else if (arg == "--log") {
            options.log = value;
        } else if (arg == "--port-file") {
            options.portFile = value;
        } else {
            return Usage();
        }
    }
    signal(SIGPIPE, SIG_IGN);

    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    // Lets a restarted server bind its port again while connections of the previous run are still
    // in TIME_WAIT.
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(options.port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK); // never reachable from elsewhere
    if (listener < 0 ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 16) != 0) {
        std::fprintf(stderr, "velmora-practice: cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }
    socklen_t length = sizeof address;
    // With port 0 the system chose the port at bind, so the real number is read back here for the
    // port file and the printed address.
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);

    TemplatePack pack(options.pack);
    // One template serves as the probe for a usable pack. It is checked before the port file is
    // written, so a run that fails here announces no port.
    if (!pack.Get(331)) {
        std::fprintf(stderr, "velmora-practice: no pack in %s\n", options.pack.c_str());
        return 1;
    }
    Server server(options, pack);
    if (!options.portFile.empty()) {
        // Written whole and then renamed, so a reader never sees half a number.
        const std::string partial = options.portFile + ".partial";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the rename.
        std::ofstream(partial) << port << "\n";
        std::rename(partial.c_str(), options.portFile.c_str());
    }
    std::printf("velmora-practice: http://127.0.0.1:%d/\n", port);
    // stdout is usually buffered in full when it is a pipe, and this process does not end by
    // itself, so a waiting reader would not see the address without the flush.
    std::fflush(stdout);
    // Never left, which keeps server and pack on main's stack alive for the detached threads that
    // refer to them. A way out of this loop would first have to wait for those threads.
    for (;;) {
        const int fd = accept(listener, nullptr, nullptr);
        if (fd < 0) {
            continue;
        }
        // One thread per connection: a browser's idle spare connection must
        // not hold up the others.
        std::thread([&server, fd] { server.Handle(fd); }).detach();
    }
}
