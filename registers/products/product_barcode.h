// GERARCODBAR: an internal EAN-13 barcode for a product: "2", eleven random digits (a uniform draw
// from 1 to 99999999999, zero-padded) and the check digit of DIGITOCODBAR, drawn again while any
// product, inactive ones included, already has it (tag 6 of PRO). The table's order is restored.
// The draw is a parameter so that tests can state it; the program draws from the system's
// random generator.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace dbf {
class WorkArea;
}

namespace registers {

using BarcodeDraw = std::function<uint64_t()>; // 1 .. 99999999999

QString barcodeOfDraw(uint64_t draw);
QString newProductBarcode(dbf::WorkArea &pro, const BarcodeDraw &draw);
BarcodeDraw systemBarcodeDraw();

} // namespace registers
