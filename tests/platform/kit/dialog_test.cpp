/*
 * Tests kit::Dialog, which loads a dialog from a named template, case-insensitively, and binds its
 * controls by numeric id. It also exercises the testing Script and the driver helpers (click,
 * press, focus, keys, value, settle, leave). run() shows the dialog and returns once it is closed.
 * While the dialog is shown, the Script's onDialog handler for its template name drives it and
 * must leave it closed. The tests check that handlers registered through onInit, onClose,
 * onChange, onClick, onValid and onKey fire the expected number of times for the actions the
 * driver simulates.
 */
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/focus.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

using namespace kit::testing;

namespace {
// These are control ids in the tKitForm template. Tests also use bare ids: 5040 to 5043 for the
// combo, check box, memo and progress bar, and 6001 to 6004 in tKitPicker.
enum { Title = 5020, Code = 5001, Desc = 5002, Save = 5010, Close = 5011, OptCode = 5030, OptDesc = 5031 };
}

TEST(Dialog, BindsControlsByIdAndFailsLoudlyOnAMissingOne)
{
    kit::Dialog dialog(u"tKitForm"_s);
    EXPECT_EQ(dialog.windowTitle(), u"Formulário de teste"_s);
    // The label is expected to stay PlainText, so the tags appear literally.
    dialog.label(Title).setText(u"Inclusão de <b>Grupo</b>"_s);
    EXPECT_EQ(dialog.widget<QLabel>(Title)->textFormat(), Qt::PlainText);
    // Asking twice for the same id returns the same binding object.
    EXPECT_EQ(&dialog.edit(Code), &dialog.edit(Code)); // one binding per control
    EXPECT_THROW(dialog.edit(4999), kit::BindError);
    // Title does exist, but it is a label, so binding it as an edit throws just like the missing
    // id 4999.
    EXPECT_THROW(dialog.edit(Title), kit::BindError); // a label is no edit field
    EXPECT_THROW(kit::Dialog(u"tNoSuchTemplate"_s), kit::TemplateError);
    EXPECT_NO_THROW(kit::Dialog(u"TKITFORM"_s)); // names are found whatever their case
}

// Destroyed with an edit field still focused and no window below it: the field's focus loss
// must not reach the dialog being destroyed (UBSan watches the call).
TEST(Dialog, DestroyedWithAFocusedFieldLeavesQuietly)
{
    int validations = 0;
    {
        // The dialog is on the heap so it is destroyed at the end of the scope while Code still
        // holds the focus.
        auto dialog = std::make_unique<kit::Dialog>(u"tKitForm"_s);
        dialog->edit(Code).onValid([&] {
            ++validations;
            return true;
        });
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        dialog->control(Code)->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(dialog->control(Code)->hasFocus());
    }
    // Delivers the events queued by the destruction. Focus loss through destruction must not count
    // as leaving the field, so the validation handler must not run.
    QApplication::processEvents();
    EXPECT_EQ(validations, 0);
}

TEST(Dialog, HookDrivesTheNamedDialogAndCloseHandlerRunsOnEveryWayOut)
{
    enum Way { ByCloseButton, ByEscape, ByCloseBox };
    for (Way way : {ByCloseButton, ByEscape, ByCloseBox}) {
        Script script;
        kit::Dialog dialog(u"tKitForm"_s);
        int inits = 0, closes = 0;
        dialog.onInit([&] { ++inits; });
        dialog.onClose([&] { ++closes; });
        dialog.setCloseButton(Close);
        // The handler runs after onInit, which is why inits is already 1 inside it.
        script.onDialog(u"tKitForm"_s, [&](kit::Dialog &d) {
            EXPECT_EQ(inits, 1);
            EXPECT_TRUE(d.isVisible());
            if (way == ByCloseButton)
                click(d, Close);
            else if (way == ByEscape)
                press(d, Code, Qt::Key_Escape);
            else
                d.close();
        });
        dialog.run();
        // onClose must run once for each of the three ways out: the close button, Escape in a
        // field, and the window's close box.
        EXPECT_EQ(closes, 1) << "way " << way;
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(Dialog, UnexpectedDialogFailsAndIsClosed)
{
    EXPECT_NONFATAL_FAILURE(
        {
            Script script;
            kit::Dialog dialog(u"tKitForm"_s);
            dialog.run();
        },
        "unexpected dialog tKitForm");
    // The handler returns with the dialog still open, which the Script reports.
    EXPECT_NONFATAL_FAILURE(
        {
            Script script;
            script.onDialog(u"tKitForm"_s, [](kit::Dialog &) {});
            kit::Dialog dialog(u"tKitForm"_s);
            dialog.run();
        },
        "left open by the test");
    // Binding the missing id inside the handler throws. The throw is reported as a failure naming
    // the id, and the dialog is still closed.
    EXPECT_NONFATAL_FAILURE(
        {
            Script script;
            script.onDialog(u"tKitForm"_s, [](kit::Dialog &d) { d.edit(4999); });
            kit::Dialog dialog(u"tKitForm"_s);
            dialog.run();
        },
        "has no control 4999");
}

TEST(Dialog, ControlsByIdKeepTheirValuesAndHandlers)
{
    Script script;
    kit::Dialog dialog(u"tKitForm"_s);
    dialog.setCloseButton(Close);
    // Radio values count from 1 in id order: OptCode is 1 and OptDesc is 2.
    auto &order = dialog.radio({OptCode, OptDesc});
    order.setValue(2);
    std::vector<int> changes;
    // Only a real change is recorded. Clicking OptCode twice is expected to leave just {1}.
    order.onChange([&](int v) { changes.push_back(v); });
    auto &combo = dialog.combo(5040);
    combo.setItems({u"Matricial"_s, u"Jato de tinta"_s});
    // The combo index counts from 1, so the second item, "Jato de tinta", has index 2.
    combo.setValue(u"Jato de tinta"_s);
    auto &memo = dialog.memo(5042);
    int memoChanges = 0;
    memo.onChange([&] { ++memoChanges; });
    dialog.check(5041).setChecked(true);
    dialog.progress(5043).setRange(0, 10);
    dialog.progress(5043).setValue(4);
    QString source = u"um"_s;
    // The label re-reads its source when it repaints. That is why changing source and repainting
    // shows "dois".
    dialog.label(Title).setSource([&] { return source; });
    auto &save = dialog.button(Save);
    // The second argument, "Gravar", becomes the accelerator (Alt+G) and appears in bold in the
    // tooltip.
    save.setToolTip(u"Grava o registro"_s, u"Gravar"_s);
    int saves = 0;
    save.onClick([&] { ++saves; });
    script.onDialog(u"tKitForm"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(order.value(), 2);
        click(d, OptCode);
        click(d, OptCode); // choosing the chosen option again is no change
        EXPECT_EQ(order.value(), 1);
        EXPECT_EQ(value(d, 5040), u"Jato de tinta"_s);
        EXPECT_EQ(combo.index(), 2);
        focus(d, 5042);
        keys(u"ab"_s);
        EXPECT_EQ(memo.text(), u"ab"_s);
        // Typing two characters fires the memo's change handler twice.
        EXPECT_EQ(memoChanges, 2);
        // A checked box reads as "S".
        EXPECT_EQ(value(d, 5041), u"S"_s);
        source = u"dois"_s;
        d.control(Title)->repaint();
        EXPECT_EQ(value(d, Title), u"dois"_s);
        pressFocused(Qt::Key_G, Qt::AltModifier); // the accelerator of "&Gravar"
        click(d, Save);
        click(d, Close);
    });
    dialog.run();
    EXPECT_EQ(changes, std::vector<int>{1});
    // The Alt+G press and the click each press Save once, giving 2.
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(save.widget()->toolTip().contains(u"<b>Gravar</b>"_s));
}

TEST(Dialog, EnterPressesOnlyTheButtonItIsOn)
{
    // Enter in a control that has no use for it presses no button Qt chose as the default:
    // a drop-down list moves on, like a field; a focused button is pressed.
    const struct {
        const char *name;
        int from;
        int saves;    // "Gravar" presses expected
        bool movesOn; // the focus leaves the control
    } cases[] = {
        {"drop-down list", 5040, 0, true},
        {"check box", 5041, 0, false},
        {"button", Save, 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Script script;
        kit::Dialog dialog(u"tKitForm"_s);
        dialog.setCloseButton(Close);
        dialog.combo(5040).setItems({u"Ativo"_s, u"Inativo"_s});
        int saves = 0;
        dialog.button(Save).onClick([&] { ++saves; });
        script.onDialog(u"tKitForm"_s, [&](kit::Dialog &d) {
            d.control(c.from)->setFocus();
            // settle() lets the focus events be delivered before the focus is checked.
            settle();
            ASSERT_EQ(focusedId(d), c.from);
            press(d, c.from, Qt::Key_Return);
            EXPECT_EQ(saves, c.saves);
            // Only the drop-down list passes the focus on. The check box keeps it, and the button
            // is pressed instead of moving on.
            EXPECT_EQ(focusedId(d) != c.from, c.movesOn);
            EXPECT_TRUE(d.isVisible());
            click(d, Close);
        });
        dialog.run();
    }
}

TEST(Dialog, TabLeavesAMemoForTheNextControl)
{
    // Tabbing through a form must not be caught in the notes typing tab characters.
    const struct {
        const char *name;
        Qt::Key key;
    } cases[] = {
        {"Tab", Qt::Key_Tab},
        {"Shift+Tab", Qt::Key_Backtab},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Script script;
        kit::Dialog dialog(u"tKitForm"_s);
        dialog.setCloseButton(Close);
        auto &memo = dialog.memo(5042);
        memo.setText(u"Entregar pela manhã"_s);
        script.onDialog(u"tKitForm"_s, [&](kit::Dialog &d) {
            d.control(5042)->setFocus();
            settle();
            ASSERT_EQ(focusedId(d), 5042);
            // Key_Backtab is what Qt delivers for Shift+Tab. The memo must give the focus up and
            // keep its text unchanged.
            QTest::keyClick(d.control(5042), c.key);
            settle();
            EXPECT_NE(focusedId(d), 5042);
            EXPECT_EQ(memo.text(), u"Entregar pela manhã"_s);
            click(d, Close);
        });
        dialog.run();
    }
}

TEST(Dialog, PickerOpenedFromAFieldWritesBackAndTheCallerGoesOn)
{
    // The shape of a register's picker: F5 in the code field opens it, "Selecionar" writes the
    // chosen code into the caller's field, the caller's own validation runs when it is left.
    Script script;
    kit::Dialog caller(u"tKitForm"_s);
    caller.setCloseButton(Close);
    caller.edit(Code).setValue(u"      "_s);
    QStringList validated;
    // The comma operator records the value, then returns true so the field is accepted.
    caller.edit(Code).onValid([&] { return validated << caller.edit(Code).value(), true; });
    QString chosenKind;
    caller.edit(Code).onKey([&](int vk) {
        // onKey receives 116 when the test presses F5, and the handler ignores every other key.
        if (vk != 116)
            return;
        kit::Dialog picker(u"tKitPicker"_s);
        picker.setCloseButton(6004);
        picker.edit(6001).setValue(u"      "_s);
        picker.combo(6002).setItems({u"Código"_s, u"Descrição"_s});
        picker.combo(6002).onChange([&] { chosenKind = picker.combo(6002).value(); });
        picker.button(6003).onClick([&] {
            caller.edit(Code).setValue(picker.edit(6001).value());
            picker.end(1);
        });
        // The nested run() blocks inside the key handler while the Script's tKitPicker handler
        // drives the picker.
        picker.run();
        // Returns the focus to Code after the picker closes. The test expects Code to be focused
        // with no validation run yet.
        kit::setFocusLater(caller.control(Code));
    });
    script.onDialog(u"tKitForm"_s, [&](kit::Dialog &d) {
        focus(d, Code);
        press(d, Code, Qt::Key_F5);
        EXPECT_EQ(value(d, Code), u"000007"_s);
        EXPECT_EQ(focusedId(d), Code);
        EXPECT_TRUE(validated.isEmpty()); // the picker did not count as leaving the field
        // Leaving the field runs onValid exactly once, with the code the picker wrote back.
        leave(d);
        click(d, Close);
    });
    script.onDialog(u"tKitPicker"_s, [&](kit::Dialog &p) {
        EXPECT_EQ(p.windowTitle(), u"Busca"_s);
        choose(p, 6002, u"Descrição"_s);
        type(p, 6001, u"000007"_s);
        click(p, 6003);
    });
    caller.run();
    EXPECT_EQ(chosenKind, u"Descrição"_s);
    EXPECT_EQ(validated, QStringList{u"000007"_s});
}
