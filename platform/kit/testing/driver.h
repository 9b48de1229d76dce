// Drives a template dialog the way a user would, with real mouse, key and focus events on the
// offscreen platform; controls are named by their ids. Each step lets pending events and the
// kit's short timers (deferred focus) run before it returns. Keys always go to the control that
// holds the focus; a step that needs a control to hold it and finds it elsewhere (the control is
// disabled, refused by its enabling handler, or the field being left kept the focus), or finds it
// in a display-only field, throws, since no user could type there.
//   focus   clicks the control (the part under the pointer), so the field being left is
//           validated as in use
//   type    focuses the field as a click does, empties it and types the text key by key
//   keys    types the text key by key into whichever control holds the focus
//   leave   presses Tab in the field that holds the focus
//   press   presses a key (with modifiers) in the control, focusing it first as a click does (a
//           button must hold the focus already, since a click would press it)
//   pressFocused  presses a key in whichever control holds the focus (Escape, an accelerator)
//   click   clicks a button (a radio option, a check box)
//   choose  focuses a drop-down list and picks the item with this text (from the list the
//           click opened, then with the arrow keys)
//   value   an edit field's value, a label's text, a memo's text, a combo's text, a check box's
//           "S"/"N", a radio group option's "S"/"N"
//   focusedId  the id of the control with the focus, or 0
#pragma once

#include <QString>
#include <Qt>

namespace kit {
class Dialog;
}

namespace kit::testing {

void settle();
void focus(Dialog &dialog, int id);
void type(Dialog &dialog, int id, const QString &text);
void keys(const QString &text);
void leave(Dialog &dialog);
void press(Dialog &dialog, int id, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void pressFocused(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void click(Dialog &dialog, int id);
void choose(Dialog &dialog, int id, const QString &item);
QString value(Dialog &dialog, int id);
int focusedId(Dialog &dialog);

} // namespace kit::testing
