// A small HTTP server of the tests' own on 127.0.0.1 (a free port), answering from a table of
// paths on its own thread: the status, the body, whether Content-Length is sent, a stall before
// answering, a body sent a few bytes a second, or the connection closed without a reply. Unknown
// paths get a 404 page. It stops when destroyed, a stall or a trickle included.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace updatetest {

struct Reply {
    int status = 200;
    std::string body;
    bool announceLength = true;
    int stallMs = 0;
    int trickleBytesPerSecond = 0; // 0: the body at once
    bool closeWithoutReply = false;
};

class LocalHttpServer {
  public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer &) = delete;
    LocalHttpServer &operator=(const LocalHttpServer &) = delete;

    void set(const std::string &path, Reply reply);
    void remove(const std::string &path);
    std::string url(const std::string &path = std::string()) const; // "http://127.0.0.1:<port><path>"
    std::vector<std::string> requests() const;                      // "GET /zam/versoes/versao.txt", ...

    // An address where nothing listens.
    static std::string deadUrl(const std::string &path);

  private:
    void serve();
    void answer(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

} // namespace updatetest
