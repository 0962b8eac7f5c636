// The transport refuses an https peer whose certificate it cannot verify,
// shown with openssl's test server, which only a POSIX system here has.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/util/test_support.h"
#include "update/downloader.h"

extern char** environ;

namespace {

// openssl's test server with a certificate made for the occasion.
class SelfSignedServer {
  public:
    explicit SelfSignedServer(const TempFolder& folder) {
        const std::string key = folder.File("key.pem");
        const std::string cert = folder.File("cert.pem");
        if (Run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                 "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key.c_str(), "-out",
                 cert.c_str(), "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                 "-days", "1"}) != 0) {
            return;
        }
        port_ = FreePort();
        const std::string accept = "127.0.0.1:" + std::to_string(port_);
        pid_ = Spawn({"openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(), "-key",
                      key.c_str(), "-cert", cert.c_str()});
        // Ready once it takes connections.
        for (int i = 0; i < 100 && pid_ > 0 && !Accepts(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~SelfSignedServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool Ready() const { return pid_ > 0 && Accepts(); }
    int Port() const { return port_; }

  private:
    static pid_t Spawn(std::vector<const char*> argv) {
        argv.push_back(nullptr);
        pid_t pid = -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv.data()),
                         environ) != 0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    static int Run(std::vector<const char*> argv) {
        const pid_t pid = Spawn(std::move(argv));
        int status = -1;
        if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) {
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }
    bool Accepts() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return ok;
    }

    int port_ = 0;
    pid_t pid_ = -1;
};

TEST(Downloader, RefusesAnHttpsPeerItCannotVerify) {
    TempFolder folder;
    SelfSignedServer server(folder);
    if (!server.Ready()) {
        GTEST_SKIP() << "no openssl to serve a self-signed certificate";
    }
    const std::string url = "https://127.0.0.1:" + std::to_string(server.Port()) + "/";
    const update::DownloadResult result =
        update::MakeDownloader()->Fetch(url, folder.File("page"), {});
    EXPECT_EQ(result.status, update::DownloadStatus::Failed);
    EXPECT_NE(result.reason.find("certificate"), std::string::npos) << result.reason;
    EXPECT_FALSE(std::filesystem::exists(folder.File("page")));
}

} // namespace
