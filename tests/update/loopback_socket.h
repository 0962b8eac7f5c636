#pragma once
// The few socket calls the tests' local HTTP server makes, one file per
// system behind them (POSIX sockets, Winsock), all on 127.0.0.1.

#include <cstddef>
#include <cstdint>
#include <string>

namespace loopback {

using Socket = std::intptr_t;
constexpr Socket kNoSocket = -1;

// A listening socket on 127.0.0.1 at a free port, which goes to *port; or
// kNoSocket when none could be opened.
Socket Listen(int* port);
// Whether s has bytes (or, listening, a connection) within waitMs.
bool Readable(Socket s, int waitMs);
// The next connection on listener, or kNoSocket.
Socket Accept(Socket listener);
// Up to size bytes into data: how many came, 0 once the peer is gone,
// negative on an error.
long Receive(Socket s, char* data, std::size_t size);
// Sends every byte; false when the peer went away first.
bool SendAll(Socket s, const std::string& bytes);
void Close(Socket s);

} // namespace loopback
