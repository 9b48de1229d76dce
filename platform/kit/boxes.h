// Message boxes. Text and title are shown as plain text, never interpreted as markup. An empty
// title gives the kit's own title for the kind. The answer boxes show "Sim" and "Não": msgYesNo
// starts on "Sim", msgNoYes on "Não". A box is at least as wide as its whole title in the window
// manager's title bar. A box belongs to the active window (or, with none active, to the dialog
// still running) and gives it the focus back when it closes. Every box goes through the test seam
// first (seam.h).
#pragma once

#include "platform/kit/seam.h"

#include <QString>

namespace kit {

void msgInfo(const QString &text, const QString &title = QString());
void msgAlert(const QString &text, const QString &title = QString());
void msgStop(const QString &text, const QString &title = QString());
bool msgYesNo(const QString &text, const QString &title = QString());
bool msgNoYes(const QString &text, const QString &title = QString());

// Any of the above by kind; true = "Sim" (always true for the boxes without a choice).
bool showBox(BoxKind kind, const QString &text, const QString &title = QString());

// The title a box of this kind shows when the caller gives none.
QString defaultBoxTitle(BoxKind kind);

} // namespace kit
