#include "reports/output/pdf_writer.h"

#include "platform/text/codepage.h"

#include <QDateTime>
#include <QSaveFile>
#include <QTimeZone>

#include <hpdf.h>

#include <string>

namespace reports {

namespace {

constexpr HPDF_REAL kPageWidth = 595;
constexpr HPDF_REAL kPageHeight = 842;
constexpr HPDF_REAL kTop = 800;
constexpr HPDF_REAL kLeft = 10;
constexpr HPDF_REAL kBottom = 1;
constexpr HPDF_REAL kTitleSize = 15;
constexpr HPDF_REAL kTextSize = 11;

void onHpdfError(HPDF_STATUS error, HPDF_STATUS detail, void *userData)
{
    auto *status = static_cast<HPDF_STATUS *>(userData);
    if (*status == HPDF_OK)
        *status = error ? error : detail;
}

std::string cp1252(const QString &text)
{
    const QStringView v(text);
    return text::toCp1252(std::u16string_view(v.utf16(), size_t(v.size())));
}

} // namespace

class PdfDocument {
  public:
    PdfDocument() : m_pdf(HPDF_New(onHpdfError, &m_status)) {}
    ~PdfDocument()
    {
        if (m_pdf)
            HPDF_Free(m_pdf);
    }
    PdfDocument(const PdfDocument &) = delete;
    PdfDocument &operator=(const PdfDocument &) = delete;

    bool ok() const { return m_pdf && m_status == HPDF_OK; }
    HPDF_STATUS status() const { return m_status; }

    void setup()
    {
        if (!ok())
            return;
        HPDF_SetInfoAttr(m_pdf, HPDF_INFO_AUTHOR, "MOLU");
        HPDF_SetInfoAttr(m_pdf, HPDF_INFO_SUBJECT, "MOLU");
        HPDF_SetInfoAttr(m_pdf, HPDF_INFO_KEYWORDS, "MOLU");
        // The library names itself as producer unless told otherwise; the document names no producer.
        HPDF_SetInfoAttr(m_pdf, HPDF_INFO_PRODUCER, "");
        const QDateTime now = QDateTime::currentDateTime();
        const int offset = now.offsetFromUtc();
        HPDF_Date date{};
        date.year = now.date().year();
        date.month = now.date().month();
        date.day = now.date().day();
        date.hour = now.time().hour();
        date.minutes = now.time().minute();
        date.seconds = now.time().second();
        date.ind = offset > 0 ? '+' : offset < 0 ? '-' : 'Z';
        date.off_hour = std::abs(offset) / 3600;
        date.off_minutes = (std::abs(offset) % 3600) / 60;
        HPDF_SetInfoDateAttr(m_pdf, HPDF_INFO_CREATION_DATE, date);
        m_body = HPDF_GetFont(m_pdf, "Courier", "WinAnsiEncoding");
        m_bold = HPDF_GetFont(m_pdf, "Courier-Bold", "WinAnsiEncoding");
    }

    void emitPage(const QStringList &lines)
    {
        if (!ok())
            return;
        newPage();
        if (!ok())
            return;
        // The empty bold first line only moves the position.
        HPDF_Page_SetFontAndSize(m_page, m_bold, kTitleSize);
        HPDF_Page_TextOut(m_page, kLeft, m_y, "");
        HPDF_Page_SetFontAndSize(m_page, m_body, kTextSize);
        for (const QString &line : lines) {
            m_y -= kTextSize;
            if (m_y < kBottom) {
                newPage();
                if (!ok())
                    return;
                HPDF_Page_SetFontAndSize(m_page, m_body, kTextSize);
                m_y -= kTextSize;
            }
            HPDF_Page_TextOut(m_page, kLeft, m_y, cp1252(line).c_str());
        }
        endText();
    }

    QByteArray bytes()
    {
        if (!ok() || HPDF_SaveToStream(m_pdf) != HPDF_OK)
            return {};
        QByteArray out;
        HPDF_ResetStream(m_pdf);
        for (;;) {
            HPDF_BYTE block[4096];
            HPDF_UINT32 size = sizeof block;
            const HPDF_STATUS st = HPDF_ReadFromStream(m_pdf, block, &size);
            out.append(reinterpret_cast<const char *>(block), qsizetype(size));
            if (st == HPDF_STREAM_EOF)
                break;
            if (st != HPDF_OK)
                return {};
        }
        m_status = HPDF_OK; // the stream's end is reported through the handler too
        return out;
    }

  private:
    void endText()
    {
        if (m_page && m_textOpen)
            HPDF_Page_EndText(m_page);
        m_textOpen = false;
    }

    void newPage()
    {
        endText();
        m_page = HPDF_AddPage(m_pdf);
        if (!m_page) {
            if (m_status == HPDF_OK)
                m_status = HPDF_FAILD_TO_ALLOC_MEM;
            return;
        }
        m_textOpen = true;
        HPDF_Page_SetWidth(m_page, kPageWidth);
        HPDF_Page_SetHeight(m_page, kPageHeight);
        HPDF_Page_BeginText(m_page);
        m_y = kTop - kTitleSize;
    }

    HPDF_STATUS m_status = HPDF_OK;
    HPDF_Doc m_pdf;
    HPDF_Font m_body = nullptr;
    HPDF_Font m_bold = nullptr;
    HPDF_Page m_page = nullptr;
    bool m_textOpen = false;
    HPDF_REAL m_y = 0;
};

ReportPdf::ReportPdf() : doc_(std::make_unique<PdfDocument>()) { doc_->setup(); }

ReportPdf::~ReportPdf() = default;

void ReportPdf::addPage(const QStringList &lines)
{
    // Read back as text, each page after the first begins right after the previous form feed: the
    // CR LF of its empty row 0 ends the line that holds that form feed, so its rows start at row 1.
    doc_->emitPage(first_ ? lines : lines.mid(1));
    first_ = false;
}

QString ReportPdf::save(const QString &fileName)
{
    const QByteArray content = doc_->bytes();
    if (content.isEmpty())
        return QStringLiteral("Não foi possível montar o arquivo PDF (erro 0x%1).")
            .arg(doc_->status(), 4, 16, QChar(u'0'));

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(fileName, file.errorString());
    if (file.write(content) != content.size() || !file.commit())
        return QStringLiteral("Falha ao gravar o arquivo %1: %2").arg(fileName, file.errorString());
    return {};
}

} // namespace reports
