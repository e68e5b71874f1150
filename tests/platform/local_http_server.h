#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for testing the HTTP client
// against real sockets. Each path answers with a fixed reply; a connection is served on its own
// thread, so a reply held back ("hang") does not hold up the others. A held reply is sent when
// the test says so (ReleaseHung), never on a clock, so a test can tell "still waiting" from
// "answered" however fast the machine is. The destructor stops and joins every thread.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LocalHttpServer {
 public:
  enum class Framing {
    Length,   // Content-Length
    Close,    // no length: the body ends when the connection closes
    Chunked,  // Transfer-Encoding: chunked
  };
  struct Reply {
    int status = 200;
    std::string body;
    Framing framing = Framing::Length;
    std::vector<std::string> headers;  // extra header lines
    bool hang = false;                 // read the request, answer only once released

    static Reply Answer(int status, std::string body, Framing framing = Framing::Length) {
      Reply r;
      r.status = status;
      r.body = std::move(body);
      r.framing = framing;
      return r;
    }
    static Reply Redirect(std::string location) {
      Reply r = Answer(302, "");
      r.headers.push_back("Location: " + location);
      return r;
    }
    // Held until ReleaseHung, then answered with 200 and `body`.
    static Reply Hang(std::string body = "released") {
      Reply r = Answer(200, std::move(body));
      r.hang = true;
      return r;
    }
  };

  explicit LocalHttpServer(std::map<std::string, Reply> routes) : routes_(std::move(routes)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 16) != 0) {
      throw std::runtime_error("test server cannot listen");
    }
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    stop_ = eventfd(0, EFD_CLOEXEC);
    release_ = eventfd(0, EFD_CLOEXEC);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }

  ~LocalHttpServer() {
    const uint64_t one = 1;
    (void)!write(stop_, &one, sizeof one);
    acceptor_.join();
    for (std::thread& t : connections_) t.join();
    close(listener_);
    close(stop_);
    close(release_);
  }

  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int RequestCount() const { return requests_.load(); }
  // Hung connections whose client went away (gave up or was aborted).
  int AbandonedCount() const { return abandoned_.load(); }
  // Every held reply, now and from now on, is sent. Nothing is read from the event, so it
  // stays raised for later connections too.
  void ReleaseHung() {
    const uint64_t one = 1;
    (void)!write(release_, &one, sizeof one);
  }

  // A port on which nothing listens: bound once for its number, then closed.
  static int UnusedPort() {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
  }

 private:
  enum class Wake { Readable, Stopping, Released };
  // Waits until `fd` is readable, the server stops or (when `released` is watched) the test
  // releases the held replies.
  Wake WaitFor(int fd, bool watchRelease) const {
    pollfd fds[3] = {{fd, POLLIN, 0}, {stop_, POLLIN, 0}, {release_, POLLIN, 0}};
    while (poll(fds, watchRelease ? 3 : 2, -1) < 0) {
    }
    if (fds[1].revents & POLLIN) return Wake::Stopping;
    if (watchRelease && (fds[2].revents & POLLIN)) return Wake::Released;
    return Wake::Readable;
  }
  bool WaitReadable(int fd) const { return WaitFor(fd, false) == Wake::Readable; }

  void AcceptLoop() {
    while (WaitReadable(listener_)) {
      const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      connections_.emplace_back([this, client] {
        Serve(client);
        close(client);
      });
    }
  }

  void Serve(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      if (!WaitReadable(client)) return;
      const ssize_t n = read(client, buffer, sizeof buffer);
      if (n <= 0) return;
      request.append(buffer, static_cast<size_t>(n));
    }
    ++requests_;
    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    const auto route = routes_.find(path);
    const Reply reply = route != routes_.end() ? route->second : Reply::Answer(404, "no such page");
    if (reply.hang) {
      // Hold the connection until the test releases it, the client gives up or the server stops.
      const Wake wake = WaitFor(client, true);
      if (wake == Wake::Readable && read(client, buffer, sizeof buffer) <= 0) ++abandoned_;
      if (wake != Wake::Released) return;
    }
    SendAll(client, Head(reply) + Body(reply));
  }

  static std::string Head(const Reply& reply) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + (reply.status < 400 ? " OK" : " Error") + "\r\n";
    head += "Connection: close\r\n";
    if (reply.framing == Framing::Length) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    if (reply.framing == Framing::Chunked) head += "Transfer-Encoding: chunked\r\n";
    for (const std::string& h : reply.headers) head += h + "\r\n";
    return head + "\r\n";
  }

  static std::string Body(const Reply& reply) {
    if (reply.framing != Framing::Chunked) return reply.body;
    std::string body;
    constexpr size_t CHUNK = 1000;
    char size[16];
    for (size_t at = 0; at < reply.body.size(); at += CHUNK) {
      const std::string piece = reply.body.substr(at, CHUNK);
      std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
      body += size + piece + "\r\n";
    }
    return body + "0\r\n\r\n";
  }

  static void SendAll(int client, const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
      const ssize_t n = send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;  // the client hung up (it refused the body)
      sent += static_cast<size_t>(n);
    }
  }

  std::map<std::string, Reply> routes_;
  int listener_ = -1;
  int stop_ = -1;
  int release_ = -1;
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::atomic<int> abandoned_{0};
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // touched by the acceptor only, then joined
};

}  // namespace testing_support
