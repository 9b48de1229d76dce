// What the print system answers, as the user reads it, in each locale of the print system's test
// tables (tests/support/user_locale.h): the CUPS scheduler's own messages, which its catalogue has
// in Portuguese, and the system's words for a scheduler that is not there.
#pragma once

#include <QString>

#include <cstring>

namespace testsupport {

struct PrintSystemWords {
    QString notAccepting; // %1: the queue
    QString noSuchPrinter;
    QString schedulerGone;

    QString notAcceptingJobs(const QString &queue) const { return notAccepting.arg(queue); }
};

inline PrintSystemWords printSystemWords(const char *locale)
{
    if (std::strncmp(locale, "pt_BR", 5) == 0)
        return {QStringLiteral("Destino \"%1\" não está aceitando trabalhos."),
                QStringLiteral("A impressora ou classe não existe."), QStringLiteral("Host está desligado")};
    return {QStringLiteral("Destination \"%1\" is not accepting jobs."),
            QStringLiteral("The printer or class does not exist."), QStringLiteral("Host is down")};
}

} // namespace testsupport
