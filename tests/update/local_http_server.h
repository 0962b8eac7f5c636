#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the update tests: each path gets a
// canned answer (a body, an error status, a body cut short, a redirect, or
// no answer at all) and every path asked for is recorded. One connection at
// a time, which is all a sequence of downloads needs.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct Reply {
    enum class Kind { Whole, CutShort, Stall, Redirect };
    Kind kind = Kind::Whole;
    int status = 200;
    std::string body;
    std::string location; // for Redirect
};

class LocalHttpServer {
  public:
    LocalHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 ||
            ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Loop(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        if (listener_ >= 0) {
            ::close(listener_);
        }
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "http://127.0.0.1:<port>"; the port is 0 when the server could not start.
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void Serve(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

  private:
    void Loop() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) {
                continue;
            }
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                Answer(client);
                ::close(client);
            }
        }
    }

    // Waits until the client goes or the server stops.
    void Hold(int client) {
        char scratch[256];
        while (!stop_) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0 && ::recv(client, scratch, sizeof scratch, 0) <= 0) {
                return;
            }
        }
    }

    static void Send(int client, const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n =
                ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            sent += static_cast<std::size_t>(n);
        }
    }

    void Answer(int client) {
        std::string request;
        char chunk[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd p{client, POLLIN, 0};
            if (stop_ || ::poll(&p, 1, 1000) <= 0) {
                return;
            }
            const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
            if (n <= 0) {
                return;
            }
            request.append(chunk, static_cast<std::size_t>(n));
        }
        const std::size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        Reply reply;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(path);
            auto it = replies_.find(path);
            if (it == replies_.end()) {
                reply.status = 404;
                reply.body = "not found";
            } else {
                reply = it->second;
            }
        }
        if (reply.kind == Reply::Kind::Stall) {
            Hold(client);
            return;
        }
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\n";
        if (reply.kind == Reply::Kind::Redirect) {
            head = "HTTP/1.1 302 Found\r\nLocation: " + reply.location + "\r\n";
        }
        // A cut-off body promises more than it sends, then the line drops.
        const std::size_t promised =
            reply.body.size() + (reply.kind == Reply::Kind::CutShort ? 1000 : 0);
        head += "Content-Length: " + std::to_string(promised) + "\r\nConnection: close\r\n\r\n";
        Send(client, head + reply.body);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
    std::thread thread_;
};
