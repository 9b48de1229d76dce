#include "reports/output/pdf_object_file.h"

#include "reports/output/file_failure.h"

#include <QFile>

#include <zlib.h>

namespace reports {

PdfObjectFile::PdfObjectFile(const QString &fileName) : fileName_(fileName)
{
    try {
        file_.emplace(QFile::encodeName(fileName).toStdString());
    } catch (const dbf::Error &e) {
        problem_ = fileCreateFailure(fileName, e);
        return;
    }
    // The second line's bytes above 127 tell transfer programs the file is binary.
    write("%PDF-1.3\n%\xE2\xE3\xCF\xD3\n");
}

int PdfObjectFile::newObject()
{
    offsets_.push_back(0);
    return int(offsets_.size());
}

void PdfObjectFile::writeObject(int number, QByteArrayView text)
{
    beginObject(number);
    write(text);
    write("\nendobj\n");
}

void PdfObjectFile::writeStream(int number, QByteArrayView data)
{
    if (!problem_.isEmpty())
        return;
    uLongf size = compressBound(uLong(data.size()));
    if (compressed_.size() < qsizetype(size))
        compressed_.resize(qsizetype(size));
    // The fastest level already makes report pages about a quarter of their size; the default
    // level saves a few percent more at a third more time.
    if (compress2(reinterpret_cast<Bytef *>(compressed_.data()), &size, reinterpret_cast<const Bytef *>(data.data()),
                  uLong(data.size()), Z_BEST_SPEED) != Z_OK) {
        failed(QStringLiteral("Não foi possível montar o arquivo PDF: memória insuficiente."));
        return;
    }
    beginObject(number);
    write("<< /Length " + QByteArray::number(qulonglong(size)) + " /Filter /FlateDecode >>\nstream\n");
    write(QByteArrayView(compressed_.constData(), qsizetype(size)));
    write("\nendstream\nendobj\n");
}

QString PdfObjectFile::finish(int catalog, int info)
{
    const qint64 table = written_;
    const QByteArray count = QByteArray::number(qulonglong(offsets_.size() + 1));
    write("xref\n0 " + count + "\n0000000000 65535 f \n");
    for (const qint64 offset : offsets_)
        write(QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n");
    write("trailer\n<< /Size " + count + " /Root " + QByteArray::number(catalog) + " 0 R /Info " +
          QByteArray::number(info) + " 0 R >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n");
    if (problem_.isEmpty()) {
        try {
            file_->commit();
        } catch (const dbf::Error &e) {
            problem_ = fileWriteFailure(fileName_, e);
        }
    }
    file_.reset();
    return problem_;
}

void PdfObjectFile::write(QByteArrayView bytes)
{
    if (!problem_.isEmpty())
        return;
    try {
        file_->write(bytes.data(), size_t(bytes.size()));
    } catch (const dbf::Error &e) {
        failed(fileWriteFailure(fileName_, e));
        return;
    }
    written_ += bytes.size();
}

void PdfObjectFile::beginObject(int number)
{
    if (!problem_.isEmpty())
        return;
    offsets_[size_t(number - 1)] = written_;
    write(QByteArray::number(number) + " 0 obj\n");
}

void PdfObjectFile::failed(const QString &message)
{
    problem_ = message;
    // The temporary file goes at once: a full disk gets its room back while the report ends.
    file_.reset();
}

} // namespace reports
