// One connection to the print system (the CUPS scheduler) through its library, used by one thread
// at a time: a job's thread (print_spooler.cpp) or the question asked before printing.
//
// Every request's outcome is read from its own response. A response that never came (the
// scheduler stopped, killed, or a socket that takes requests and says nothing) is Silent, never a
// status that an earlier call of the library left behind on the thread; an HTTP or IPP error in a
// response is Refused, with the print system's own words in the user's language.
#pragma once

#include <QByteArray>
#include <QString>

#include <cups/cups.h>

namespace kit::cups {

struct Outcome {
    enum Kind { Answered, Refused, Silent } kind = Silent;
    // Refused: the print system's words; Silent: what cut the conversation off.
    QString reason;
    // The response's status, when one came.
    ipp_status_t status = IPP_STATUS_OK;
    bool answered() const { return kind == Answered; }
};

class Link {
  public:
    // Connects to the print system the process is set up for within connectMs; from then on
    // every wait for it ends with a failure after waitSeconds. The library never asks for a
    // password on a terminal on this thread.
    Link(int connectMs, double waitSeconds);
    ~Link();
    Link(const Link &) = delete;
    Link &operator=(const Link &) = delete;

    // Silent with the library's reason when the connection could not be made.
    const Outcome &connection() const { return connection_; }
    http_t *http() const { return http_; }

    // A whole request (taken over) and its response, which *response receives when asked for
    // (ippDelete it); nothing is sent without a connection.
    Outcome ask(ipp_t *request, const QByteArray &resource, ipp_t **response = nullptr);
    // A request (taken over) whose data follow in pieces (send), then its response (end).
    Outcome begin(ipp_t *request, const QByteArray &resource);
    Outcome send(const QByteArray &bytes);
    Outcome end(ipp_t **response = nullptr);

  private:
    // The outcome of a response that came, or of its absence.
    Outcome outcomeOf(ipp_t *response) const;
    // The outcome of a request with no IPP response: an HTTP refusal read from the scheduler's own
    // status line, or silence.
    Outcome outcomeOf(http_status_t status) const;

    http_t *http_ = nullptr;
    Outcome connection_;
    QByteArray resource_; // of the request whose data are being sent
};

// Where a job for a destination goes: its queue's name, printer-uri and resource.
struct Destination {
    QByteArray name, uri, resource;
};
// The destination named (a queue; "queue/instance" takes the queue), or the user's default one
// when the name is empty, as the library chooses it (lpoptions, then the scheduler's default).
Outcome findDestination(Link &link, const QString &name, Destination &out);

// A new request of operation for destination, on behalf of this process's user.
ipp_t *requestFor(ipp_op_t operation, const Destination &destination);

// What cut a conversation off, in the user's language: the system's words for the connection's
// error, or ours when it ended with none.
QString silentReason(http_t *http);

} // namespace kit::cups
