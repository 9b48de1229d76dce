/*
 * Serves one connection at a time on a background thread. serve polls the loopback listener every
 * 50 ms, accepts a client and hands it to answer. answer reads until the blank line that ends the
 * headers, records the method and path, looks up the reply, then stalls, closes or writes as that
 * reply says. set, remove and requests share the reply table and the request log with that thread
 * under one mutex. Every wait checks stop_, which the destructor sets before joining, so even a
 * stall or a trickle ends within tens of milliseconds.
 */
#include "local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace updatetest {
namespace {

// Port 0 lets the system choose a free loopback port, which is read back through getsockname into
// port. Returns -1 when bind fails.
int boundSocket(int &port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// True only when something is waiting to be read within ms milliseconds; a time-out or an error
// gives false.
bool readable(int fd, int ms)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

// Only 200, 404 and 500 have their usual reason phrase; any other status gets a generic word.
const char *reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Waits that long unless the server stops first; false when it stopped.
bool pause(std::chrono::milliseconds duration, const std::atomic<bool> &stop)
{
    // Sleeps in 10 ms steps, so stop_ is noticed within about 10 ms.
    const auto end = std::chrono::steady_clock::now() + duration;
    while (!stop && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !stop;
}

bool sendAll(int client, const std::string &out, const std::atomic<bool> &stop)
{
    std::size_t sent = 0;
    // send may write less than was asked, so the loop carries on from the offset. MSG_NOSIGNAL
    // makes a closed peer return an error instead of raising SIGPIPE.
    while (sent < out.size() && !stop) {
        const ssize_t n = ::send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return sent == out.size();
}

} // namespace

LocalHttpServer::LocalHttpServer()
{
    listener_ = boundSocket(port_);
    // Backlog of 8. If bind or listen fails, no serving thread is started.
    if (listener_ >= 0 && ::listen(listener_, 8) == 0)
        thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer()
{
    // stop_ is set before the join so that serve's loop and any pause in progress return.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listener_ >= 0)
        ::close(listener_);
}

void LocalHttpServer::set(const std::string &path, Reply reply)
{
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

void LocalHttpServer::remove(const std::string &path)
{
    std::lock_guard lock(mutex_);
    replies_.erase(path);
}

std::string LocalHttpServer::url(const std::string &path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LocalHttpServer::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

std::string LocalHttpServer::deadUrl(const std::string &path)
{
    int port = 0;
    // The system reports the port as free. After the close nothing listens on it, so connecting
    // there fails.
    const int fd = boundSocket(port); // bound, never listening, then released
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

void LocalHttpServer::serve()
{
    while (!stop_) {
        if (!readable(listener_, 50))
            continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        answer(client);
        ::close(client);
    }
}

void LocalHttpServer::answer(int client)
{
    std::string request;
    // Reading one request stops after 5 s even if the headers never end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (request.find("\r\n\r\n") == std::string::npos && !stop_ && std::chrono::steady_clock::now() < deadline) {
        if (!readable(client, 50))
            continue;
        char buffer[2048];
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        // The client closed the connection or recv failed, so it gets no reply.
        if (n <= 0)
            return;
        request.append(buffer, std::size_t(n));
    }
    // The request line is "METHOD PATH VERSION". Without both spaces nothing is recorded and
    // nothing is sent.
    const std::size_t methodEnd = request.find(' ');
    const std::size_t pathEnd = request.find(' ', methodEnd + 1);
    if (methodEnd == std::string::npos || pathEnd == std::string::npos)
        return;
    const std::string method = request.substr(0, methodEnd);
    const std::string path = request.substr(methodEnd + 1, pathEnd - methodEnd - 1);
    Reply reply{404, "<html><body>Not Found</body></html>", true, 0};
    {
        std::lock_guard lock(mutex_);
        // Every parsed request is recorded, whether or not its path has an entry.
        requests_.push_back(method + " " + path);
        if (auto it = replies_.find(path); it != replies_.end())
            reply = it->second;
    }
    // The stall comes before any byte is sent, so the client sees nothing during it.
    pause(std::chrono::milliseconds(reply.stallMs), stop_);
    if (stop_ || reply.closeWithoutReply)
        return;
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
    if (reply.announceLength)
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    // A HEAD gets the full body's Content-Length but no body.
    const std::string body = method == "HEAD" ? std::string() : reply.body;
    if (reply.trickleBytesPerSecond <= 0) {
        // Shutting down the write side marks the end of the body, which is what a client without
        // Content-Length relies on.
        if (sendAll(client, head + body, stop_))
            ::shutdown(client, SHUT_WR);
        return;
    }
    if (!sendAll(client, head, stop_))
        return;
    // Example: a 12-byte body at 2 bytes a second goes out as chunks at offsets 0, 2, … 10, with a
    // 1 s pause before each chunk after the first, 5 s in all.
    const std::size_t step = std::size_t(reply.trickleBytesPerSecond);
    for (std::size_t at = 0; at < body.size() && !stop_; at += step) {
        if (at > 0 && !pause(std::chrono::seconds(1), stop_))
            return;
        if (!sendAll(client, body.substr(at, step), stop_))
            return;
    }
    ::shutdown(client, SHUT_WR);
}

} // namespace updatetest
