#include <winsock2.h>
#include <ws2tcpip.h>

#include <mutex>

#include "tests/update/loopback_socket.h"

namespace loopback {

namespace {

SOCKET Native(Socket s) {
    return static_cast<SOCKET>(s);
}

// Winsock wants one start-up per process before any socket.
void StartWinsock() {
    static std::once_flag once;
    std::call_once(once, [] {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    });
}

} // namespace

Socket Listen(int* port) {
    StartWinsock();
    const SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener == INVALID_SOCKET) {
        return kNoSocket;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener, 8) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::closesocket(listener);
        return kNoSocket;
    }
    *port = ntohs(address.sin_port);
    return static_cast<Socket>(listener);
}

bool Readable(Socket s, int waitMs) {
    WSAPOLLFD p{Native(s), POLLRDNORM, 0};
    return ::WSAPoll(&p, 1, waitMs) > 0;
}

Socket Accept(Socket listener) {
    const SOCKET client = ::accept(Native(listener), nullptr, nullptr);
    return client == INVALID_SOCKET ? kNoSocket : static_cast<Socket>(client);
}

long Receive(Socket s, char* data, std::size_t size) {
    return ::recv(Native(s), data, static_cast<int>(size), 0);
}

bool SendAll(Socket s, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const int n =
            ::send(Native(s), bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void Close(Socket s) {
    if (s != kNoSocket) {
        ::closesocket(Native(s));
    }
}

} // namespace loopback
