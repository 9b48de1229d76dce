#include "registers/products/product_barcode.h"

#include "core/records/text_codes.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"

#include <QRandomGenerator>

namespace registers {

namespace {
constexpr uint64_t kLargestDraw = 99999999999ull;
constexpr int kBarcodeTag = 6;
} // namespace

QString barcodeOfDraw(uint64_t draw)
{
    const QString twelve = QLatin1Char('2') + QStringLiteral("%1").arg(draw, 11, 10, QLatin1Char('0'));
    return twelve + core::DIGITOCODBAR(twelve);
}

QString newProductBarcode(dbf::WorkArea &pro, const BarcodeDraw &draw)
{
    const int previous = pro.order();
    pro.setOrder(kBarcodeTag);
    QString code;
    do
        code = barcodeOfDraw(draw());
    while (pro.seek(core::toKey(code)));
    pro.setOrder(previous);
    return code;
}

BarcodeDraw systemBarcodeDraw()
{
    return [] { return QRandomGenerator::global()->bounded(quint64(kLargestDraw)) + 1; };
}

} // namespace registers
