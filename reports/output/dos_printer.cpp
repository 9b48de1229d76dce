#include "reports/output/dos_printer.h"

#include "platform/text/codepage.h"
#include "reports/output/file_failure.h"

#include <QFile>

#include <algorithm>

namespace reports {

namespace {

constexpr char kFormFeed = 12;
// A page of 58 lines of 80 characters, with its line ends and the form feed.
constexpr qsizetype kPageBytes = 58 * 82 + 1;
// Report files are written in blocks of whole disk pages once this much is pending.
constexpr qsizetype kDiskPage = 4096;
constexpr qsizetype kFileBlock = 16 * kDiskPage;

// Appends `text` in CP850: a report line is nearly all ASCII, which goes out as it is.
void appendCp850(QByteArray &out, QStringView text)
{
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char *to = out.data() + start;
    // A line all of ASCII is narrowed as it is, without a test per character.
    const char16_t *from = text.utf16();
    char16_t highest = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        highest = std::max(highest, from[i]);
    if (highest < 0x80) {
        for (qsizetype i = 0; i < text.size(); ++i)
            to[i] = static_cast<char>(from[i]);
        return;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            to[i] = static_cast<char>(c);
        } else {
            to[i] = text::toCp850(std::u16string_view(&c, 1))[0];
        }
    }
}

} // namespace

TDosPrn::TDosPrn() { m_buffer.reserve(kPageBytes); }

std::unique_ptr<TDosPrn> TDosPrn::toFile(const QString &fileName)
{
    std::unique_ptr<TDosPrn> prn(new TDosPrn);
    prn->cPort = fileName;
    prn->lFile = true;
    try {
        prn->m_file.emplace(QFile::encodeName(fileName).toStdString());
        prn->m_open = true;
    } catch (const dbf::Error &e) {
        prn->fail(fileCreateFailure(fileName, e));
    }
    return prn;
}

std::unique_ptr<TDosPrn> TDosPrn::toPort(const QString &port, const QString &title)
{
    std::unique_ptr<TDosPrn> prn(new TDosPrn);
    prn->cPort = port;
    prn->lFile = false;
    prn->m_job = std::make_unique<RawPrintJob>(resolvePrinterPort(port), title);
    // A refused port or a job the print system refused is known at once; the report runs on unwritten.
    const QString problem = prn->m_job->write({}) ? QString() : prn->m_job->finish();
    if (problem.isEmpty())
        prn->m_open = true;
    else
        prn->fail(problem);
    return prn;
}

// (m_file's writer removes its temporary file; m_job gives its print job up)
TDosPrn::~TDosPrn() = default;

void TDosPrn::fail(const QString &message)
{
    if (LastError == 0) {
        LastError = 1;
        m_error = message;
    }
}

void TDosPrn::writeOut(const QByteArray &bytes)
{
    m_written += bytes.size();
    if (!m_open || LastError != 0)
        return;
    if (!lFile) {
        if (!m_job->write(bytes))
            fail(m_job->finish());
        return;
    }
    m_pending += bytes;
    if (m_pending.size() >= kFileBlock)
        writeFile(m_pending.size() / kDiskPage * kDiskPage);
}

void TDosPrn::writeFile(qsizetype count)
{
    if (count > 0 && m_open && LastError == 0) {
        try {
            m_file->write(m_pending.constData(), size_t(count));
        } catch (const dbf::Error &e) {
            fail(fileWriteFailure(cPort, e));
            m_file.reset(); // its temporary file is gone already: the disk has its room back
        }
    }
    m_pending.remove(0, count);
}

void TDosPrn::NewLine()
{
    m_buffer.append("\r\n", 2);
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

void TDosPrn::Write(QStringView text)
{
    appendCp850(m_buffer, text);
    if (m_onPage) {
        while (m_lines.size() <= m_row)
            m_lines.append(QString());
        QString &line = m_lines[m_row];
        const qsizetype written = line.size();
        if (m_col >= written) {
            line.resize(m_col, u' ');
            line.append(text);
        } else {
            const qsizetype end = m_col + text.size();
            if (line.size() < end)
                line.resize(end, u' ');
            // Overprinting: a blank of the later text leaves the earlier character visible.
            for (qsizetype i = 0; i < text.size(); ++i)
                if (m_col + i >= written || text[i] != u' ')
                    line[m_col + i] = text[i];
        }
    }
    m_col += int(text.size());
}

void TDosPrn::Say(int row, int col, QStringView text)
{
    SetCoors(row, col);
    Write(text);
}

void TDosPrn::EndPage()
{
    m_buffer += kFormFeed;
    ++nPage;
    writeOut(m_buffer);
    if (m_onPage) {
        while (m_lines.size() <= m_row)
            m_lines.append(QString());
        m_onPage(m_buffer, m_lines);
    }
    // A handler may keep the page's bytes: the next page gets a buffer of its own.
    m_buffer.clear();
    m_buffer.reserve(kPageBytes);
    m_lines.clear();
    m_row = 0;
    m_col = 0;
}

void TDosPrn::Send(const QByteArray &bytes) { writeOut(bytes); }

bool TDosPrn::End()
{
    if (m_closed)
        return LastError == 0;
    if (m_row + m_col != 0)
        EndPage();
    --nPage;
    m_closed = true;
    if (m_open && lFile) {
        writeFile(m_pending.size());
        if (LastError == 0) {
            try {
                m_file->commit();
            } catch (const dbf::Error &e) {
                fail(fileWriteFailure(cPort, e));
            }
        }
        m_file.reset();
    } else if (m_job) {
        const QString problem = m_job->finish();
        if (!problem.isEmpty())
            fail(problem);
    }
    return LastError == 0;
}

} // namespace reports
