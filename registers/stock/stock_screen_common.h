// What the entry and exit screens share: their frame and posting tail (StockFrame), finding the
// product typed by code or barcode, the blanks a text field starts with, the box that says why a
// save wrote nothing, and the switch of the first focus.
#pragma once

#include "registers/stock/stock_posting.h"

#include <QString>

#include <functional>

class QWidget;
namespace kit {
class Dialog;
class Edit;
} // namespace kit

namespace registers {

struct StockProduct {
    QString codigo, codBar, desc, unid;
    double quant = 0, pcusto = 0, margem = 0, pvenda = 0;
};

enum class ProductFound { Found, NotFound, Inactive };

// Seeks a stored code (order 1) or a 14-character barcode (order 6) in PRO, inactive products
// included so that they can be told apart (out is filled for both); PRO keeps its order.
ProductFound findStockProduct(int order, const QString &key, StockProduct &out);

QString blanks(int width);

// What a product field (the code, or the barcode when byBarcode) holds. blank: nothing typed, and
// clear says whether the screen's product goes too (a blank barcode keeps a product chosen by
// code). Otherwise key is the barcode padded to 14, or the code right-aligned to 10, which is
// written back into the field.
struct TypedProduct {
    bool blank = false;
    bool clear = false;
    QString key;
};
TypedProduct typedProduct(kit::Edit &field, const kit::Edit &codeField, bool byBarcode);

// A 6-digit register code typed beside its description (the supplier of an entry, the exit type
// of an exit): blank is accepted as none; otherwise the code is zero-padded and sought in order 1
// of alias, the description shown and the focus moved to next, or notFound is said and the code
// cleared.
bool acceptCodeShowingDescription(kit::Edit &code, kit::Edit &description, const char *alias, const char *descField,
                                  const QString &notFound, QWidget *next);

// The movement date: blank or a day of the calendar. A day that does not exist (31/02) is said
// and refused, or the movement would be saved without a date.
bool acceptMovementDate(kit::Edit &date);

// The information box of a posting that wrote nothing; productMissing is the screen's own text
// for a product that is gone.
void showPostingFailure(const Posting &posting, const QString &productMissing);

// AMB_MMCCODBAR: the barcode field takes the first focus when the screen opens unless the
// setting is "N", and after a save only when it is "S".
bool barcodeFirstOnOpen();
bool barcodeFirstAfterSave();

// The controls of a stock screen that its frame and posting tail use.
struct StockScreenIds {
    int title, codPro, codBar, quant, vUnit, vTotal, data, doc, gravar, fechar;
};

// The frame and posting tail of a stock screen.
//   setUp          the screen frame (screen_frame.h) with the title; "Gravar" and "Fechar" (the
//                  close button) with their bitmaps; the click on "Gravar" runs save, and a save
//                  that answers false (nothing written) puts the focus back on the product code;
//                  the first focus as the screen opens follows barcodeFirstOnOpen.
//   clearMovement  the movement's own fields for the next one: quantity, unit and total values 0,
//                  today's date, a blank document.
//   readyToPost    the checks before a posting: a product code, a quantity other than 0
//                  (zeroQuantity is the screen's text); a refusal says so and focuses the field.
//   finishPosting  after postMovement: a posting that wrote nothing says why and answers false;
//                  a posted one clears the screen with reset and focuses the first field as
//                  barcodeFirstAfterSave says.
class StockFrame {
  public:
    StockFrame(kit::Dialog &dialog, const StockScreenIds &ids) : d_(dialog), ids_(ids) {}

    void setUp(const QString &title, std::function<bool()> save);
    void focusFirst(bool barcode);
    void clearMovement();
    bool readyToPost(const QString &zeroQuantity);
    bool finishPosting(const Posting &posting, const QString &productMissing, const std::function<void()> &reset);

  private:
    kit::Dialog &d_;
    StockScreenIds ids_;
};

} // namespace registers
