// A network between the program and the test's CUPS scheduler that loses one answer: a local port
// whose connections are passed on to the scheduler, every request and every response as it came,
// but for the response to the first request of one chosen operation (a job's creation, its
// document, its release): that one never reaches the program, while the scheduler goes on with
// what the request asked. The connection it went on is then cut (as a network does when a cable
// is pulled at that moment) or kept open with nothing more said on it (as a route that went dead);
// the destructor closes every connection left. The program is pointed at it with PrintServerAt
// (silent_print_server.h). It runs on a thread of its own, so the test's own thread may wait on
// the program meanwhile.
//     testsupport::IppProxy proxy(cups.port(), IPP_OP_RELEASE_JOB, testsupport::IppProxy::Cut);
//     testsupport::PrintServerAt there(proxy.server());
#pragma once

#include <QString>

#include <cups/ipp.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

class IppProxy {
  public:
    enum After { Cut, Hang };

    IppProxy(int schedulerPort, ipp_op_t lost, After after) : target_(schedulerPort), lost_(lost), after_(after)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0 ||
            ::listen(listener_, 64) != 0 || ::pipe(wake_) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~IppProxy()
    {
        if (thread_.joinable()) {
            const char stop = 0;
            (void)!::write(wake_[1], &stop, 1);
            thread_.join();
        }
        for (const int fd : {listener_, wake_[0], wake_[1]})
            if (fd >= 0)
                ::close(fd);
    }
    IppProxy(const IppProxy &) = delete;
    IppProxy &operator=(const IppProxy &) = delete;

    bool ready() const { return port_ != 0; }
    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    // The chosen response came from the scheduler and was kept from the program.
    bool lostIt() const { return lostIt_; }

  private:
    // The HTTP messages of one direction of a connection, read as they come: where each begins and
    // ends, its head, and the first bytes of its body (the IPP message's version, then its
    // operation or status), chunked or not.
    class Messages {
      public:
        struct Head {
            std::string text;
            int status = 0; // a response's
        };
        // Takes bytes in; each message's head goes to onHead, which says whether its bytes are
        // passed on; what is passed on is returned. A request's operation goes to onOperation as
        // soon as its body gives it, a message's end to onEnd.
        std::string feed(const std::string &bytes)
        {
            in_ += bytes;
            std::string out;
            for (;;) {
                const size_t before = in_.size();
                const std::string taken = step();
                if (passing_)
                    out += taken;
                if (in_.size() == before && taken.empty())
                    return out;
            }
        }
        std::function<bool(const Head &)> onHead;
        std::function<void(int operation)> onOperation;
        std::function<void()> onEnd;

      private:
        enum State { InHead, InBody, ChunkSize, ChunkData, ChunkEnd, Trailer };

        std::string take(size_t n)
        {
            std::string taken = in_.substr(0, n);
            in_.erase(0, n);
            return taken;
        }
        void body(const std::string &bytes)
        {
            if (start_.size() < 4) {
                start_ += bytes.substr(0, 4 - start_.size());
                if (start_.size() == 4 && onOperation)
                    onOperation((uint8_t(start_[2]) << 8) | uint8_t(start_[3]));
            }
        }
        void ended()
        {
            state_ = InHead;
            if (onEnd)
                onEnd();
        }
        static std::string lower(std::string text)
        {
            for (char &c : text)
                c = char(std::tolower(uint8_t(c)));
            return text;
        }
        // Takes what the state allows of in_; returns the bytes taken.
        std::string step()
        {
            switch (state_) {
            case InHead: {
                const size_t end = in_.find("\r\n\r\n");
                if (end == std::string::npos)
                    return {};
                Head head{in_.substr(0, end + 4)};
                const std::string text = lower(head.text);
                if (text.rfind("http/", 0) == 0)
                    head.status = std::atoi(text.c_str() + text.find(' ') + 1);
                start_.clear();
                passing_ = !onHead || onHead(head);
                const std::string taken = take(end + 4);
                const size_t length = text.find("\r\ncontent-length:");
                if (head.status >= 100 && head.status < 200) {
                    state_ = InHead; // an interim response: no body
                } else if (text.find("\r\ntransfer-encoding: chunked") != std::string::npos) {
                    state_ = ChunkSize;
                } else if (length != std::string::npos) {
                    left_ = std::strtoull(text.c_str() + length + 17, nullptr, 10);
                    state_ = InBody;
                    if (left_ == 0)
                        ended();
                } else {
                    ended();
                }
                return taken;
            }
            case InBody: {
                const std::string taken = take(std::min<size_t>(left_, in_.size()));
                body(taken);
                left_ -= taken.size();
                if (left_ == 0)
                    ended();
                return taken;
            }
            case ChunkSize: {
                const size_t end = in_.find("\r\n");
                if (end == std::string::npos)
                    return {};
                left_ = std::strtoull(in_.c_str(), nullptr, 16);
                state_ = left_ == 0 ? Trailer : ChunkData;
                return take(end + 2);
            }
            case ChunkData: {
                const std::string taken = take(std::min<size_t>(left_, in_.size()));
                body(taken);
                left_ -= taken.size();
                if (left_ == 0)
                    state_ = ChunkEnd;
                return taken;
            }
            case ChunkEnd:
                if (in_.size() < 2)
                    return {};
                state_ = ChunkSize;
                return take(2);
            case Trailer: {
                const size_t end = in_.find("\r\n");
                if (end == std::string::npos)
                    return {};
                if (end == 0)
                    ended();
                return take(end + 2);
            }
            }
            return {};
        }

        std::string in_;
        State state_ = InHead;
        size_t left_ = 0;
        std::string start_;
        bool passing_ = true;
    };

    // A connection of the program's and the one it is passed on to.
    struct Pair {
        int program = -1, scheduler = -1;
        Messages requests, responses;
        int operation = -1;    // of the request being read; -1 for one with no IPP message
        std::deque<int> asked; // the operations of the requests not answered yet, oldest first
        bool dead = false;     // nothing more passes either way
        ~Pair()
        {
            for (const int fd : {program, scheduler})
                if (fd >= 0)
                    ::close(fd);
        }
    };

    static sockaddr_in loopback(int port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(uint16_t(port));
        return address;
    }

    static bool sendAll(int fd, const std::string &bytes)
    {
        for (size_t sent = 0; sent < bytes.size();) {
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += size_t(n);
        }
        return true;
    }

    void accept()
    {
        const int program = ::accept(listener_, nullptr, nullptr);
        if (program < 0)
            return;
        auto pair = std::make_unique<Pair>();
        pair->program = program;
        pair->scheduler = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in address = loopback(target_);
        if (::connect(pair->scheduler, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
            return; // the program's connection closes: nothing listens behind the proxy
        Pair *p = pair.get();
        p->requests.onOperation = [p](int operation) { p->operation = operation; };
        p->requests.onEnd = [p] { p->asked.push_back(std::exchange(p->operation, -1)); };
        p->responses.onHead = [this, p](const Messages::Head &head) {
            if (head.status < 200 || p->asked.empty())
                return true;
            const bool lose = !lostIt_ && p->asked.front() == lost_;
            if (lose) {
                lostIt_ = true;
                losing_ = p;
            }
            return !lose;
        };
        p->responses.onEnd = [this, p] {
            if (p->asked.empty())
                return;
            p->asked.pop_front();
            if (losing_ == p) {
                losing_ = nullptr;
                loseConnection(*p);
            }
        };
        pairs_.push_back(std::move(pair));
    }

    // After the lost answer: the connection cut, or left open with nothing said on it.
    void loseConnection(Pair &p)
    {
        p.dead = true;
        ::close(p.scheduler);
        p.scheduler = -1;
        if (after_ == Cut) {
            ::close(p.program);
            p.program = -1;
        }
    }

    // Passes on what came from one side; false when that side or the other has gone.
    bool pass(Pair &p, bool fromProgram)
    {
        char buffer[65536];
        const ssize_t n = ::recv(fromProgram ? p.program : p.scheduler, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        const std::string bytes(buffer, size_t(n));
        if (fromProgram)
            return sendAll(p.scheduler, p.requests.feed(bytes));
        const std::string out = p.responses.feed(bytes);
        return out.empty() || sendAll(p.program, out);
    }

    void serve()
    {
        for (;;) {
            std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            std::vector<std::pair<Pair *, bool>> owners;
            for (const auto &p : pairs_) {
                if (p->dead)
                    continue;
                fds.push_back({p->program, POLLIN, 0});
                owners.push_back({p.get(), true});
                fds.push_back({p->scheduler, POLLIN, 0});
                owners.push_back({p.get(), false});
            }
            if (::poll(fds.data(), fds.size(), -1) < 0)
                continue;
            if (fds[0].revents)
                return;
            if (fds[1].revents & POLLIN)
                accept();
            for (size_t i = 2; i < fds.size(); ++i) {
                auto [p, fromProgram] = owners[i - 2];
                if (p->dead || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                if (!p->dead && !pass(*p, fromProgram))
                    endPair(*p);
            }
            std::erase_if(pairs_, [](const auto &p) { return p->dead && p->program < 0; });
        }
    }

    // One side went: the other is closed too, as a proxy does.
    void endPair(Pair &p)
    {
        p.dead = true;
        for (int *fd : {&p.program, &p.scheduler}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
    }

    int target_;
    ipp_op_t lost_;
    After after_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<bool> lostIt_{false};
    Pair *losing_ = nullptr; // the connection whose answer is being lost
    std::vector<std::unique_ptr<Pair>> pairs_;
    std::thread thread_;
};

} // namespace testsupport
