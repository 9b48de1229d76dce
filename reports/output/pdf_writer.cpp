#include "reports/output/pdf_writer.h"

#include "platform/text/codepage.h"
#include "reports/output/pdf_syntax.h"

#include <QDateTime>

#include <string>

namespace reports {

namespace {

// Points. The page's first text position is kTop less the bold line's size.
constexpr int kPageWidth = 595;
constexpr int kPageHeight = 842;
constexpr int kTop = 800;
constexpr int kLeft = 10;
constexpr int kBottom = 1;
constexpr int kTitleSize = 15;
constexpr int kTextSize = 11;

// The resource names of the two fonts in every page's content.
constexpr char kBodyFont[] = "/F1";
constexpr char kBoldFont[] = "/F2";

QByteArray number(int value) { return QByteArray::number(value); }

QByteArray ref(int object) { return number(object) + " 0 R"; }

QByteArray standardFont(const char *name)
{
    return QByteArray("<< /Type /Font /Subtype /Type1 /BaseFont /") + name + " /Encoding /WinAnsiEncoding >>";
}

std::string cp1252(const QString &text)
{
    const QStringView v(text);
    return text::toCp1252(std::u16string_view(v.utf16(), size_t(v.size())));
}

} // namespace

ReportPdf::ReportPdf(const QString &fileName) : file_(fileName)
{
    catalog_ = file_.newObject();
    pageTree_ = file_.newObject();
    info_ = file_.newObject();
    resources_ = file_.newObject();
    const int body = file_.newObject();
    const int bold = file_.newObject();
    file_.writeObject(body, standardFont("Courier"));
    file_.writeObject(bold, standardFont("Courier-Bold"));
    file_.writeObject(resources_, QByteArray("<< /ProcSet [/PDF /Text] /Font << ") + kBodyFont + ' ' + ref(body) + ' ' +
                                      kBoldFont + ' ' + ref(bold) + " >> >>");
    // An empty producer, rather than none, as the document has always carried it.
    file_.writeObject(info_, "<< /Producer () /Author (MOLU) /Subject (MOLU) /Keywords (MOLU) /CreationDate (" +
                                 pdfDate(QDateTime::currentDateTime()) + ") >>");
}

void ReportPdf::addPage(const QStringList &lines)
{
    // Read back as text, each page after the first begins right after the previous form feed: the
    // CR LF of its empty row 0 ends the line that holds that form feed, so its rows start at row 1.
    const qsizetype firstRow = first_ ? 0 : 1;
    static const QByteArray nextLine = "0 " + number(-kTextSize) + " Td\n";
    first_ = false;

    // The empty bold first line only moves the position.
    beginPage();
    int y = kTop - kTitleSize;
    content_ += QByteArray(kBoldFont) + ' ' + number(kTitleSize) + " Tf\n" + number(kLeft) + ' ' + number(y) + " Td\n" +
                kBodyFont + ' ' + number(kTextSize) + " Tf\n";
    for (qsizetype row = firstRow; row < lines.size(); ++row) {
        y -= kTextSize;
        if (y < kBottom) {
            endPage();
            beginPage();
            y = kTop - kTitleSize - kTextSize;
            content_ +=
                QByteArray(kBodyFont) + ' ' + number(kTextSize) + " Tf\n" + number(kLeft) + ' ' + number(y) + " Td\n";
        } else {
            content_ += nextLine;
        }
        if (!lines[row].isEmpty()) {
            appendPdfLiteral(content_, cp1252(lines[row]));
            content_ += " Tj\n";
        }
    }
    endPage();
}

void ReportPdf::beginPage()
{
    content_.resize(0); // keeps its room for the next page
    content_ += "BT\n";
}

void ReportPdf::endPage()
{
    content_ += "ET\n";
    const int contents = file_.newObject();
    const int page = file_.newObject();
    file_.writeStream(contents, content_);
    file_.writeObject(page, "<< /Type /Page /Parent " + ref(pageTree_) + " /MediaBox [0 0 " + number(kPageWidth) + ' ' +
                                number(kPageHeight) + "] /Resources " + ref(resources_) + " /Contents " +
                                ref(contents) + " >>");
    pages_.push_back(page);
}

QString ReportPdf::save()
{
    QByteArray tree = "<< /Type /Pages /Count " + number(int(pages_.size())) + " /Kids [";
    for (size_t i = 0; i < pages_.size(); ++i)
        tree += (i % 10 ? " " : "\n") + ref(pages_[i]);
    file_.writeObject(pageTree_, tree + "\n] >>");
    file_.writeObject(catalog_, "<< /Type /Catalog /Pages " + ref(pageTree_) + " >>");
    return file_.finish(catalog_, info_);
}

} // namespace reports
