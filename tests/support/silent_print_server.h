// Print servers that do not answer, for the print system's outage tests: a local port that takes
// connections and never says a word (a print server that hangs: the system accepts the connections
// and buffers what is sent, nobody reads it), or a port where nothing listens at all. PrintServerAt
// points the process's CUPS library at one of them for as long as it lives (every thread through
// CUPS_SERVER, this one through its own setting), and puts back what was there.
//     testsupport::SilentPort silent(testsupport::SilentPort::Listening);
//     testsupport::PrintServerAt there(silent.server());
#pragma once

#include <QByteArray>
#include <QString>

#include <cups/cups.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

class SilentPort {
  public:
    enum Kind { Listening, NothingListens };

    explicit SilentPort(Kind kind)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        if (kind == Listening)
            ::listen(fd_, 128); // the system completes the connections; nobody ever takes them
        else
            close();
    }
    ~SilentPort() { close(); }
    SilentPort(const SilentPort &) = delete;
    SilentPort &operator=(const SilentPort &) = delete;

    bool ready() const { return port_ != 0; }
    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    // Closes the port: the connections it held are reset, so whoever still waits on them stops.
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
    int port_ = 0;
};

class PrintServerAt {
  public:
    explicit PrintServerAt(const QString &server)
        : previousEnvironment_(qgetenv("CUPS_SERVER")), previousThread_(cupsServer())
    {
        qputenv("CUPS_SERVER", server.toLocal8Bit());
        cupsSetServer(server.toLocal8Bit().constData());
    }
    ~PrintServerAt()
    {
        qputenv("CUPS_SERVER", previousEnvironment_);
        cupsSetServer(previousThread_.constData());
    }
    PrintServerAt(const PrintServerAt &) = delete;
    PrintServerAt &operator=(const PrintServerAt &) = delete;

  private:
    QByteArray previousEnvironment_, previousThread_;
};

} // namespace testsupport
