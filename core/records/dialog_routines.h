// Small routines of the dialogs.
//   XSETFOCUS       moves the focus into the control after the current event (a 10 ms one-shot
//                   timer), caret at the first position; returns an empty text.
//   CHECADATAFINAL  validation handler of an end-date field: a start date later than a non-empty
//                   end date is refused with "A Data Final deve ser igual ou maior que a Data
//                   Inicial", the end date emptied and the focus sent back to it.
//   TESTATAM        change handler of long notes: warns while the text without trailing blanks is
//                   longer than the maximum; the text itself is not cut. Returns an empty text.
//   acceptExistingDate  validation handler of a date field: blank, or a day the calendar has;
//                   a day it lacks (31/02), which would be stored as no date at all, is refused
//                   with "Data inválida, digite uma data que exista." and keeps the focus.
//   ABREURL         hands a web address or a file name to the desktop's handler (the default
//                   browser, the program for that file type); no shell is involved. A failure is
//                   not reported.
#pragma once

#include "platform/text/date.h"

#include <QString>

class QWidget;
namespace kit {
class Edit;
}

namespace core {

QString XSETFOCUS(QWidget *control);
bool CHECADATAFINAL(const text::Date &start, const text::Date &end, kit::Edit &endEdit);
QString TESTATAM(int maximum, const QString &text);
bool acceptExistingDate(const kit::Edit &dateEdit);
void ABREURL(const QString &address);

} // namespace core
