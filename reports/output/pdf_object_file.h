// A PDF file written object by object as they are made, so that a document of any length costs
// the memory of its largest object and the place of each object in the file (8 bytes an object).
//
// The file is written whole (dbf/whole_file.h): the objects go to a temporary file beside the
// chosen file; finish() writes the cross-reference table and the trailer, flushes the file to the
// disk and puts it in place, so the chosen file is replaced only by a complete document and is
// left as it was on any failure, with no temporary file behind (nor when the writer is dropped
// unfinished). Object numbers come from newObject() and may be written in any
// order; every number must be written once before finish(). The first failure is kept and later
// writes are skipped; finish() returns its message, empty on success.
#pragma once

#include "platform/dbf/whole_file.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace reports {

class PdfObjectFile {
  public:
    explicit PdfObjectFile(const QString &fileName);
    PdfObjectFile(const PdfObjectFile &) = delete;
    PdfObjectFile &operator=(const PdfObjectFile &) = delete;

    int newObject();
    // "n 0 obj", the object's text, "endobj".
    void writeObject(int number, QByteArrayView text);
    // A stream object of the given data, compressed (Flate), with its dictionary.
    void writeStream(int number, QByteArrayView data);
    QString finish(int catalog, int info);

  private:
    void write(QByteArrayView bytes);
    void beginObject(int number);
    void failed(const QString &message);

    QString fileName_;
    std::optional<dbf::WholeFileWriter> file_;
    QString problem_;
    qint64 written_ = 0;
    std::vector<qint64> offsets_; // by object number less one
    QByteArray compressed_;       // reused, so a long document allocates it once
};

} // namespace reports
