#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the update tests: each path gets a
// canned answer (a body, an error status, a body cut short, a redirect, or
// no answer at all) and every path asked for is recorded. One connection at
// a time, which is all a sequence of downloads needs.

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/update/loopback_socket.h"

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
        listener_ = loopback::Listen(&port_);
        if (listener_ != loopback::kNoSocket) {
            thread_ = std::thread([this] { Loop(); });
        }
    }
    ~LocalHttpServer() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        loopback::Close(listener_);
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
            if (!loopback::Readable(listener_, 20)) {
                continue;
            }
            const loopback::Socket client = loopback::Accept(listener_);
            if (client != loopback::kNoSocket) {
                Answer(client);
                loopback::Close(client);
            }
        }
    }

    // Waits until the client goes or the server stops.
    void Hold(loopback::Socket client) {
        char scratch[256];
        while (!stop_) {
            if (loopback::Readable(client, 20) &&
                loopback::Receive(client, scratch, sizeof scratch) <= 0) {
                return;
            }
        }
    }

    void Answer(loopback::Socket client) {
        std::string request;
        char chunk[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            if (stop_ || !loopback::Readable(client, 1000)) {
                return;
            }
            const long n = loopback::Receive(client, chunk, sizeof chunk);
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
        loopback::SendAll(client, head + reply.body);
    }

    loopback::Socket listener_ = loopback::kNoSocket;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
    std::thread thread_;
};
