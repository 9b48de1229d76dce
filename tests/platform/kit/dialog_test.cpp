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

using namespace kit::testing;

namespace {
enum { Title = 5020, Code = 5001, Desc = 5002, Save = 5010, Close = 5011, OptCode = 5030, OptDesc = 5031 };
}

TEST(Dialog, BindsControlsByIdAndFailsLoudlyOnAMissingOne)
{
    kit::Dialog dialog("tKitForm");
    EXPECT_EQ(dialog.windowTitle(), QString("Formulário de teste"));
    dialog.label(Title).setText("Inclusão de <b>Grupo</b>");
    EXPECT_EQ(dialog.widget<QLabel>(Title)->textFormat(), Qt::PlainText);
    EXPECT_EQ(&dialog.edit(Code), &dialog.edit(Code)); // one binding per control
    EXPECT_THROW(dialog.edit(4999), kit::BindError);
    EXPECT_THROW(dialog.edit(Title), kit::BindError); // a label is no edit field
    EXPECT_THROW(kit::Dialog("tNoSuchTemplate"), kit::TemplateError);
    EXPECT_NO_THROW(kit::Dialog("TKITFORM")); // names are found whatever their case
}

// Destroyed with an edit field still focused and no window below it: the field's focus loss
// must not reach the dialog being destroyed (UBSan watches the call).
TEST(Dialog, DestroyedWithAFocusedFieldLeavesQuietly)
{
    int validations = 0;
    {
        auto dialog = std::make_unique<kit::Dialog>("tKitForm");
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
    QApplication::processEvents();
    EXPECT_EQ(validations, 0);
}

TEST(Dialog, HookDrivesTheNamedDialogAndCloseHandlerRunsOnEveryWayOut)
{
    enum Way { ByCloseButton, ByEscape, ByCloseBox };
    for (Way way : {ByCloseButton, ByEscape, ByCloseBox}) {
        Script script;
        kit::Dialog dialog("tKitForm");
        int inits = 0, closes = 0;
        dialog.onInit([&] { ++inits; });
        dialog.onClose([&] { ++closes; });
        dialog.setCloseButton(Close);
        script.onDialog("tKitForm", [&](kit::Dialog &d) {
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
        EXPECT_EQ(closes, 1) << "way " << way;
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(Dialog, UnexpectedDialogFailsAndIsClosed)
{
    EXPECT_NONFATAL_FAILURE(
        {
            Script script;
            kit::Dialog dialog("tKitForm");
            dialog.run();
        },
        "unexpected dialog tKitForm");
    EXPECT_NONFATAL_FAILURE(
        {
            Script script;
            script.onDialog("tKitForm", [](kit::Dialog &) {});
            kit::Dialog dialog("tKitForm");
            dialog.run();
        },
        "left open by the test");
    EXPECT_NONFATAL_FAILURE(
        {
            Script script;
            script.onDialog("tKitForm", [](kit::Dialog &d) { d.edit(4999); });
            kit::Dialog dialog("tKitForm");
            dialog.run();
        },
        "has no control 4999");
}

TEST(Dialog, ControlsByIdKeepTheirValuesAndHandlers)
{
    Script script;
    kit::Dialog dialog("tKitForm");
    dialog.setCloseButton(Close);
    auto &order = dialog.radio({OptCode, OptDesc});
    order.setValue(2);
    std::vector<int> changes;
    order.onChange([&](int v) { changes.push_back(v); });
    auto &combo = dialog.combo(5040);
    combo.setItems({"Matricial", "Jato de tinta"});
    combo.setValue("Jato de tinta");
    auto &memo = dialog.memo(5042);
    int memoChanges = 0;
    memo.onChange([&] { ++memoChanges; });
    dialog.check(5041).setChecked(true);
    dialog.progress(5043).setRange(0, 10);
    dialog.progress(5043).setValue(4);
    QString source = "um";
    dialog.label(Title).setSource([&] { return source; });
    auto &save = dialog.button(Save);
    save.setToolTip("Grava o registro", "Gravar");
    int saves = 0;
    save.onClick([&] { ++saves; });
    script.onDialog("tKitForm", [&](kit::Dialog &d) {
        EXPECT_EQ(order.value(), 2);
        click(d, OptCode);
        click(d, OptCode); // choosing the chosen option again is no change
        EXPECT_EQ(order.value(), 1);
        EXPECT_EQ(value(d, 5040), QString("Jato de tinta"));
        EXPECT_EQ(combo.index(), 2);
        QTest::keyClicks(d.control(5042), "ab");
        EXPECT_EQ(memo.text(), QString("ab"));
        EXPECT_EQ(memoChanges, 2);
        EXPECT_EQ(value(d, 5041), QString("S"));
        source = "dois";
        d.control(Title)->repaint();
        EXPECT_EQ(value(d, Title), QString("dois"));
        press(d, Save, Qt::Key_G, Qt::AltModifier); // the accelerator of "&Gravar"
        click(d, Save);
        click(d, Close);
    });
    dialog.run();
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(save.widget()->toolTip().contains("<b>Gravar</b>"));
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
        kit::Dialog dialog("tKitForm");
        dialog.setCloseButton(Close);
        dialog.combo(5040).setItems({"Ativo", "Inativo"});
        int saves = 0;
        dialog.button(Save).onClick([&] { ++saves; });
        script.onDialog("tKitForm", [&](kit::Dialog &d) {
            d.control(c.from)->setFocus();
            settle();
            ASSERT_EQ(focusedId(d), c.from);
            press(d, c.from, Qt::Key_Return);
            EXPECT_EQ(saves, c.saves);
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
        kit::Dialog dialog("tKitForm");
        dialog.setCloseButton(Close);
        auto &memo = dialog.memo(5042);
        memo.setText("Entregar pela manhã");
        script.onDialog("tKitForm", [&](kit::Dialog &d) {
            d.control(5042)->setFocus();
            settle();
            ASSERT_EQ(focusedId(d), 5042);
            QTest::keyClick(d.control(5042), c.key);
            settle();
            EXPECT_NE(focusedId(d), 5042);
            EXPECT_EQ(memo.text(), QString("Entregar pela manhã"));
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
    kit::Dialog caller("tKitForm");
    caller.setCloseButton(Close);
    caller.edit(Code).setValue("      ");
    QStringList validated;
    caller.edit(Code).onValid([&] { return validated << caller.edit(Code).value(), true; });
    QString chosenKind;
    caller.edit(Code).onKey([&](int vk) {
        if (vk != 116)
            return;
        kit::Dialog picker("tKitPicker");
        picker.setCloseButton(6004);
        picker.edit(6001).setValue("      ");
        picker.combo(6002).setItems({"Código", "Descrição"});
        picker.combo(6002).onChange([&] { chosenKind = picker.combo(6002).value(); });
        picker.button(6003).onClick([&] {
            caller.edit(Code).setValue(picker.edit(6001).value());
            picker.end(1);
        });
        picker.run();
        kit::setFocusLater(caller.control(Code));
    });
    script.onDialog("tKitForm", [&](kit::Dialog &d) {
        focus(d, Code);
        press(d, Code, Qt::Key_F5);
        EXPECT_EQ(value(d, Code), QString("000007"));
        EXPECT_EQ(focusedId(d), Code);
        EXPECT_TRUE(validated.isEmpty()); // the picker did not count as leaving the field
        leave(d);
        click(d, Close);
    });
    script.onDialog("tKitPicker", [&](kit::Dialog &p) {
        EXPECT_EQ(p.windowTitle(), QString("Busca"));
        choose(p, 6002, "Descrição");
        type(p, 6001, "000007");
        click(p, 6003);
    });
    caller.run();
    EXPECT_EQ(chosenKind, QString("Descrição"));
    EXPECT_EQ(validated, QStringList{"000007"});
}
