#include "reports/output/dos_printer.h"

#include "platform/text/codepage.h"

namespace reports {

namespace {

std::string cp850(const QString &text)
{
    return text::toCp850(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size())));
}

constexpr char kFormFeed = 12;

} // namespace

std::unique_ptr<TDosPrn> TDosPrn::toFile(const QString &fileName)
{
    std::unique_ptr<TDosPrn> prn(new TDosPrn);
    prn->cPort = fileName;
    prn->lFile = true;
    prn->m_file.setFileName(fileName);
    if (prn->m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        prn->m_open = true;
    else
        prn->fail(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(fileName, prn->m_file.errorString()));
    return prn;
}

std::unique_ptr<TDosPrn> TDosPrn::toPort(const QString &port)
{
    std::unique_ptr<TDosPrn> prn(new TDosPrn);
    prn->cPort = port;
    prn->lFile = false;
    prn->m_port = resolvePrinterPort(port);
    if (prn->m_port.kind == PrinterPort::Refused)
        prn->fail(submitRawPrintJob(prn->m_port, {}));
    else
        prn->m_open = true;
    return prn;
}

TDosPrn::~TDosPrn()
{
    if (!m_closed)
        End();
}

void TDosPrn::fail(const QString &message)
{
    if (LastError == 0) {
        LastError = 1;
        m_error = message;
    }
}

void TDosPrn::writeOut(const QByteArray &bytes)
{
    if (!m_open || LastError != 0)
        return;
    if (!lFile) {
        m_job += bytes;
        return;
    }
    if (m_file.write(bytes) != bytes.size())
        fail(QStringLiteral("Falha ao gravar o arquivo %1: %2").arg(cPort, m_file.errorString()));
}

void TDosPrn::NewLine()
{
    m_buffer += "\r\n";
    ++m_row;
    m_col = 0;
}

void TDosPrn::SetCoors(int row, int col)
{
    if (row < m_row) {
        EndPage();
        StartPage();
    }
    while (m_row < row)
        NewLine();
    // A column left of the current one on the same row: back to the start of the line with a lone
    // CR, so that the printer overprints what the row already holds.
    if (col < m_col) {
        m_buffer += '\r';
        m_col = 0;
    }
    if (col > m_col)
        Write(QString(col - m_col, u' '));
}

void TDosPrn::Write(const QString &text)
{
    m_buffer += QByteArray::fromStdString(cp850(text));
    while (m_lines.size() <= m_row)
        m_lines.append(QString());
    QString &line = m_lines[m_row];
    const qsizetype written = line.size();
    const qsizetype end = m_col + text.size();
    if (line.size() < end)
        line.resize(end, u' ');
    // Overprinting: a blank of the later text leaves the earlier character visible.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (m_col + i >= written || text.at(i) != u' ')
            line[m_col + i] = text.at(i);
    m_col = int(end);
}

void TDosPrn::Say(int row, int col, const QString &text)
{
    SetCoors(row, col);
    Write(text);
}

void TDosPrn::EndPage()
{
    m_buffer += kFormFeed;
    ++nPage;
    writeOut(m_buffer);
    while (m_lines.size() <= m_row)
        m_lines.append(QString());
    m_pages.append({m_buffer, m_lines});
    m_buffer.clear();
    m_lines.clear();
    m_row = 0;
    m_col = 0;
}

void TDosPrn::Send(const QByteArray &bytes)
{
    writeOut(bytes);
}

bool TDosPrn::End()
{
    if (m_closed)
        return LastError == 0;
    if (m_row + m_col != 0)
        EndPage();
    --nPage;
    m_closed = true;
    if (m_open && lFile) {
        if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
            fail(QStringLiteral("Falha ao gravar o arquivo %1: %2").arg(cPort, m_file.errorString()));
        m_file.close();
    } else if (m_open && LastError == 0) {
        const QString problem = submitRawPrintJob(m_port, m_job);
        if (!problem.isEmpty())
            fail(problem);
    }
    m_job.clear();
    return LastError == 0;
}

} // namespace reports
