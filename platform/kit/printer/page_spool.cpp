/*
 * Keeps recorded pages in a temporary file. addPage encodes each page's draw operations into one
 * byte record, appends it, and remembers its offset and size. page() reads that record back and
 * rebuilds the operations. Fonts and images are not written: they stay in in-memory lists and each
 * operation stores an index into them, so only the same spool can decode its records. The first
 * open or write failure is kept as the problem; after it nothing more is written, every page reads
 * empty, and finish returns it.
 */
#include "platform/kit/printer/page_spool.h"

#include <QDir>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace kit {

namespace {

// A page is its operations one after the other, each a kind byte and its fields in this
// process's own byte order (the file lives as long as the process).
enum Kind : quint8 { Text, Line, Fill, Image };
// Latin1 stores one byte per UTF-16 unit and is chosen only when every unit is below 0x100;
// otherwise the raw units are copied.
enum TextForm : quint8 { Latin1, Utf16 };

template <class T> void put(QByteArray &out, T value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    // Copies the value's raw bytes, so a double takes 8 bytes in host order, exactly as
    // Reader::get copies them back.
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

void putRect(QByteArray &out, const QRectF &r)
{
    put(out, r.x());
    put(out, r.y());
    put(out, r.width());
    put(out, r.height());
}

void putText(QByteArray &out, const QString &text)
{
    // A first pass finds the highest code unit. For example, "Olá" peaks at 0xE1 and is written as
    // a count of 3, a form byte and 3 bytes. "€" (0x20AC) needs 2 bytes per unit, as does any
    // surrogate pair.
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    char16_t highest = 0;
    for (qsizetype i = 0; i < size; ++i)
        highest = std::max(highest, chars[i]);
    // The count is in UTF-16 units, not bytes; Reader doubles it for the Utf16 form.
    put(out, quint32(size));
    if (highest < 0x100) {
        put(out, Latin1);
        const qsizetype at = out.size();
        // Each unit is narrowed to one char, which is exact because all of them were checked to be
        // below 0x100.
        out.resize(at + size);
        for (qsizetype i = 0; i < size; ++i)
            out[at + i] = char(chars[i]);
    } else {
        put(out, Utf16);
        out.append(reinterpret_cast<const char *>(chars), size * qsizetype(sizeof(char16_t)));
    }
}

// Reads the fields back; any read past the end marks the record as bad.
class Reader {
  public:
    explicit Reader(const QByteArray &bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }

    template <class T> T get()
    {
        T value{};
        // On a short read it returns a value-initialised T and leaves ok_ false, so every later
        // read fails too; callers test ok() once at the end.
        if (!take(sizeof value))
            return value;
        std::memcpy(&value, bytes_.constData() + at_ - sizeof value, sizeof value);
        return value;
    }
    QRectF rect()
    {
        // Declarators are evaluated in order, so the fields are read as x, y, w, h, matching
        // putRect.
        const double x = get<double>(), y = get<double>(), w = get<double>(), h = get<double>();
        return QRectF(x, y, w, h);
    }
    QString text()
    {
        const quint32 size = get<quint32>();
        const quint8 form = get<quint8>();
        // Any form byte other than Latin1 is read as two bytes per unit.
        const qsizetype bytes = form == Latin1 ? qsizetype(size) : qsizetype(size) * 2;
        if (!take(bytes))
            return {};
        const char *from = bytes_.constData() + at_ - bytes;
        if (form == Latin1)
            return QString::fromLatin1(from, size);
        QString out(size, Qt::Uninitialized);
        std::memcpy(out.data(), from, size_t(bytes));
        return out;
    }

  private:
    bool take(qsizetype n)
    {
        // Once a read has failed it stays failed; a negative length also fails.
        if (!ok_ || n < 0 || at_ + n > bytes_.size()) {
            ok_ = false;
            return false;
        }
        at_ += n;
        return true;
    }
    // Held by reference: the QByteArray must outlive the Reader, as the local in page() does.
    const QByteArray &bytes_;
    qsizetype at_ = 0;
    bool ok_ = true;
};

} // namespace

PageSpool::PageSpool(const PageMetrics &metrics)
    : metrics_(metrics), file_(QDir(QDir::tempPath()).filePath(QStringLiteral("tavrelo-paginas-XXXXXX")))
{
    // An open failure becomes the problem, which blocks every write and every read.
    if (!file_.open())
        fail(file_.errorString());
}

void PageSpool::fail(const QString &problem)
{
    // Only the first failure is kept; later ones are ignored.
    if (problem_.isEmpty())
        problem_ = QStringLiteral("Não foi possível guardar as páginas em %1: %2").arg(QDir::tempPath(), problem);
}

int PageSpool::fontIndex(const QFont &font)
{
    // A document uses a handful of fonts, most pages the last one used.
    for (qsizetype i = fonts_.size() - 1; i >= 0; --i)
        if (fonts_[i] == font)
            return int(i);
    fonts_.append(font);
    return int(fonts_.size() - 1);
}

int PageSpool::imageIndex(const QImage &image)
{
    // Images are shared by cacheKey, so copies of one QImage are stored once.
    const auto it = imageByKey_.constFind(image.cacheKey());
    if (it != imageByKey_.constEnd())
        return *it;
    images_.append(image);
    imageByKey_.insert(image.cacheKey(), int(images_.size() - 1));
    return int(images_.size() - 1);
}

void PageSpool::addPage(const RecordedPage &page)
{
    // resize(0) empties the buffer but keeps its capacity for the next page.
    record_.resize(0);
    put(record_, quint32(page.ops.size()));
    for (const DrawOp &op : page.ops) {
        if (const auto *t = std::get_if<TextOp>(&op)) {
            put(record_, Text);
            put(record_, t->topLeft.x());
            put(record_, t->topLeft.y());
            put(record_, quint32(fontIndex(t->font)));
            put(record_, t->color.rgba());
            putText(record_, t->text);
        } else if (const auto *l = std::get_if<LineOp>(&op)) {
            put(record_, Line);
            put(record_, l->line.x1());
            put(record_, l->line.y1());
            put(record_, l->line.x2());
            put(record_, l->line.y2());
            put(record_, l->color.rgba());
            put(record_, l->width);
        } else if (const auto *f = std::get_if<FillOp>(&op)) {
            put(record_, Fill);
            putRect(record_, f->rect);
            put(record_, f->color.rgba());
        } else if (const auto *i = std::get_if<ImageOp>(&op)) {
            put(record_, Image);
            putRect(record_, i->rect);
            put(record_, quint32(imageIndex(i->image)));
        }
    }
    // A page that could not be written still counts, so page numbers stay right; it reads empty.
    places_.append({end_, record_.size()});
    // After a failure, writes are skipped, but the place list and offsets still grow, one place
    // per page.
    if (problem_.isEmpty() && file_.write(record_) != record_.size())
        fail(file_.errorString());
    // end_ advances whether or not the write succeeded, so each place's offset is the sum of the
    // earlier record sizes.
    end_ += record_.size();
}

QString PageSpool::finish()
{
    if (problem_.isEmpty() && !file_.flush())
        fail(file_.errorString());
    return problem_;
}

RecordedPage PageSpool::page(int index) const
{
    RecordedPage page;
    if (index < 0 || index >= places_.size() || !problem_.isEmpty())
        return page;
    const Place &place = places_[index];
    // Flushing first makes the buffered records readable before the seek and read.
    if (!file_.flush() || !file_.seek(place.offset))
        return page;
    const QByteArray bytes = file_.read(place.size);
    Reader in(bytes);
    const quint32 count = in.get<quint32>();
    for (quint32 n = 0; n < count && in.ok(); ++n) {
        switch (in.get<quint8>()) {
        case Text: {
            const double x = in.get<double>(), y = in.get<double>();
            const quint32 font = in.get<quint32>();
            const QRgb color = in.get<QRgb>();
            const QString text = in.text();
            // A text operation whose font index is out of range is dropped; the rest of the page
            // still decodes.
            if (font < quint32(fonts_.size()))
                page.ops.append(TextOp{QPointF(x, y), text, fonts_[font], QColor::fromRgba(color)});
            break;
        }
        case Line: {
            const double x1 = in.get<double>(), y1 = in.get<double>(), x2 = in.get<double>(), y2 = in.get<double>();
            const QRgb color = in.get<QRgb>();
            // A braced initialiser evaluates left to right, so the width is read after the colour,
            // matching the write order.
            page.ops.append(LineOp{QLineF(x1, y1, x2, y2), QColor::fromRgba(color), in.get<double>()});
            break;
        }
        case Fill: {
            const QRectF rect = in.rect();
            page.ops.append(FillOp{rect, QColor::fromRgba(in.get<QRgb>())});
            break;
        }
        case Image: {
            const QRectF rect = in.rect();
            const quint32 image = in.get<quint32>();
            if (image < quint32(images_.size()))
                page.ops.append(ImageOp{rect, images_[image]});
            break;
        }
        // An unknown kind byte means the record cannot be parsed further, so the whole page is
        // discarded.
        default: return RecordedPage{}; // not a page this spool wrote
        }
    }
    // A truncated field anywhere yields an empty page rather than a partial one.
    if (!in.ok())
        return RecordedPage{};
    return page;
}

} // namespace kit
