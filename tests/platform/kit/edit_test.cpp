/*
 * Drives a dialog of three edit fields, a save button and a close button through the kit's test
 * driver, and checks how an edit validates, takes keys, formats by its picture and keeps or gives
 * up the focus. The EditForm fixture builds the dialog in SetUp with a code validation that counts
 * every call and refuses "000012" after an info box. Each test adds its own handlers, then calls
 * run, which registers the steps with the Script seam under the dialog's name and clicks Close if
 * the steps left the dialog open. Tests announce each expected box with script.info before the
 * action that raises it. The last test uses no seam and answers a real message box from a timer.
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
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

using namespace kit::testing;

namespace {

// Control ids shared by the fixture and the tests; the radio options 5030 and 5031 exist only once
// a test creates them.
enum { Code = 5001, Desc = 5002, Third = 5003, Save = 5010, Close = 5011 };

// The shape of a register's edit dialog: a code refused while it is "000012", a description,
// a save button and "Fechar".
struct EditForm : ::testing::Test {
    // The seam that runs run's steps inside the dialog and takes the boxes a test announces.
    Script script;
    // Named "tKitForm", the name under which run registers its steps.
    kit::Dialog dialog{u"tKitForm"_s};
    // Counts every call of the code field's validation, accepted or refused; tests read it during
    // and after run.
    int validations = 0;
    int saves = 0;

    void SetUp() override
    {
        dialog.setCloseButton(Close);
        dialog.edit(Code).setValue(u"      "_s);
        dialog.edit(Code).setPicture(u"999999"_s);
        // A false return keeps the focus on the code field, as the tests that type "000012" then
        // check focusedId show.
        dialog.edit(Code).onValid([this] {
            ++validations;
            if (dialog.edit(Code).value() == u"000012"_s) {
                // The box comes before the refusal, so every test that reaches "000012" announces
                // this text first.
                kit::msgInfo(u"Código já Cadastrado, tente outro"_s, u"Informações !"_s);
                return false;
            }
            return true;
        });
        // Ten blanks give the description its width; typing and deleting keep it at ten
        // characters.
        dialog.edit(Desc).setValue(QString(10, u' '));
        dialog.edit(Third).setValue(u"abc"_s);
        dialog.button(Save).onClick([this] { ++saves; });
        // Asking for the focus from the init handler lets it land once the dialog is up, so the
        // first test finds the code field focused.
        dialog.onInit([this] { kit::setFocusLater(dialog.control(Code)); });
    }

    // The steps run inside dialog.run, after settle; the dialog is closed by Close only if they
    // left it open, so a test may also close it itself.
    void run(std::function<void(kit::Dialog &)> steps)
    {
        script.onDialog(u"tKitForm"_s, [steps](kit::Dialog &d) {
            settle();
            steps(d);
            if (d.isVisible())
                click(d, Close);
        });
        // Returns once the dialog has closed, so checks after run see the final counts.
        dialog.run();
    }
};

} // namespace

TEST_F(EditForm, ValidationKeepsTheFocusAndRunsOnEveryExit)
{
    run([&](kit::Dialog &d) {
        EXPECT_EQ(focusedId(d), Code);
        // Nothing was typed: validation runs on the first exit anyway, returns true for blanks and
        // the focus moves on to the description.
        leave(d); // unchanged, still validated
        EXPECT_EQ(validations, 1);
        EXPECT_EQ(focusedId(d), Desc);
        script.info(u"Código já Cadastrado, tente outro"_s, u"Informações !"_s);
        // Second exit: "000012" is refused, so the count is 2 and the focus stays.
        type(d, Code, u"000012"_s);
        leave(d);
        EXPECT_EQ(validations, 2);
        EXPECT_EQ(focusedId(d), Code);
        type(d, Code, u"000013"_s);
        // Return leaves the field too: third validation, "000013" is accepted, focus moves to the
        // description.
        press(d, Code, Qt::Key_Return);
        EXPECT_EQ(focusedId(d), Desc);
    });
    // Closing by Close after the steps adds no call, so the count stays at the three exits.
    EXPECT_EQ(validations, 3);
}

// Each way gets its own dialog whose validation refuses everything; checks staying 0 and the
// dialog being hidden show that Close, Escape and the window's close all end the dialog without
// asking the field.
TEST_F(EditForm, ClosingByFecharEscapeOrCloseBoxSkipsValidation)
{
    for (int way = 0; way < 3; ++way) {
        Script local;
        kit::Dialog d2(u"tKitForm"_s);
        d2.setCloseButton(Close);
        int checks = 0;
        d2.edit(Code).setValue(u"000012"_s);
        d2.edit(Code).onValid([&] {
            ++checks;
            return false;
        });
        local.onDialog(u"tKitForm"_s, [&](kit::Dialog &d) {
            // The code field holds the focus, so each way has to leave it to close.
            focus(d, Code);
            if (way == 0)
                click(d, Close);
            else if (way == 1)
                press(d, Code, Qt::Key_Escape);
            else
                d.close();
        });
        d2.run();
        EXPECT_EQ(checks, 0) << "way " << way;
        EXPECT_FALSE(d2.isVisible());
    }
}

TEST_F(EditForm, AnotherButtonActsOnlyAfterTheFieldAccepts)
{
    run([&](kit::Dialog &d) {
        script.info(u"Código já Cadastrado, tente outro"_s, u"Informações !"_s);
        // Two digits typed fill the six-slot picture from the left: "12    ".
        type(d, Code, u"12"_s);
        EXPECT_EQ(value(d, Code), u"12    "_s);
        type(d, Code, u"000012"_s);
        // Save would leave the field: the validation refuses "000012", so the button's handler
        // never runs and the focus stays.
        click(d, Save);
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(focusedId(d), Code);
        script.info(u"Código já Cadastrado, tente outro"_s, u"Informações !"_s);
        press(d, Code, Qt::Key_G, Qt::AltModifier); // the accelerator leaves the field too
        EXPECT_EQ(saves, 0);
        script.info(u"Código já Cadastrado, tente outro"_s, u"Informações !"_s);
        // Two radio options are added while the dialog runs; the refused exit leaves option 2
        // selected despite the click on 5030.
        auto &order = d.radio({5030, 5031});
        order.setValue(2);
        click(d, 5030); // an option is no different
        EXPECT_EQ(order.value(), 2);
        EXPECT_EQ(focusedId(d), Code);
        type(d, Code, u"000014"_s);
        // With an accepted value the same click reaches the handler: saves goes to 1.
        click(d, Save);
        EXPECT_EQ(saves, 1);
        // A button that takes no focus: the field is validated before it acts, and a value the
        // action puts into the field is validated again when the field is left.
        d.widget<QAbstractButton>(Save)->setFocusPolicy(Qt::NoFocus);
        // The new handler writes the refused code back into the field during the action.
        d.button(Save).onClick([&] {
            ++saves;
            d.edit(Code).setValue(u"000012"_s);
        });
        type(d, Code, u"000015"_s);
        // "000015" is validated once before the handler acts; the "000012" the handler writes is
        // not validated until the field is left.
        const int before = validations;
        click(d, Save);
        EXPECT_EQ(saves, 2);
        EXPECT_EQ(validations, before + 1);
        EXPECT_EQ(focusedId(d), Code);
        script.info(u"Código já Cadastrado, tente outro"_s, u"Informações !"_s);
        // Leaving now validates "000012", refuses it and keeps the focus.
        leave(d);
        EXPECT_EQ(focusedId(d), Code);
    });
}

TEST_F(EditForm, KeyHandlerGetsVirtualKeyCodes)
{
    std::vector<int> keys;
    // The handler only records the codes; the F5 and F4 presses must arrive as 116 and 115.
    dialog.edit(Code).onKey([&](int vk) { keys.push_back(vk); });
    run([&](kit::Dialog &d) {
        press(d, Code, Qt::Key_F5);
        press(d, Code, Qt::Key_F4);
    });
    EXPECT_EQ(keys, (std::vector<int>{116, 115}));
}

TEST_F(EditForm, SettingAValueKeepsTheFieldADateOrANumber)
{
    run([&](kit::Dialog &d) {
        kit::Edit &third = d.edit(Third);
        // setDate makes the field a date; each setValue after it keeps the date mask, so eight
        // typed digits always show as "31/12/2026".
        third.setDate(text::Date::fromYmd(2024, 1, 1));
        for (const char16_t *set : {u"  /  /    ", u"31/02/2024", u"5/6/24"}) {
            third.setValue(QString::fromUtf16(set));
            type(d, Third, u"31122026"_s);
            EXPECT_EQ(value(d, Third), u"31/12/2026"_s) << QString::fromUtf16(set).toStdString();
        }
        // A short date is widened to two-digit day and month and a four-digit year.
        third.setValue(u"5/6/24"_s);
        EXPECT_EQ(value(d, Third), u"05/06/2024"_s);
        third.setValue(u"31/02/2024"_s);
        EXPECT_FALSE(third.date().has_value()) << "shown as set, refused by the field's validation";

        // The picture and setNumber turn the field into a number; "12,5" is read with a comma
        // decimal, becomes 12.5 and shows as "   12,50".
        third.setPicture(u"@E 9,999.99"_s);
        third.setNumber(1);
        third.setValue(u"12,5"_s);
        EXPECT_EQ(value(d, Third), u"   12,50"_s);
        EXPECT_EQ(third.number(), 12.5);
        // Once left, the typed number takes the picture's grouping: "1.234,50", and the picture
        // itself is unchanged.
        type(d, Third, u"1234,5"_s);
        leave(d);
        EXPECT_EQ(value(d, Third), u"1.234,50"_s);
        EXPECT_EQ(third.picture(), u"@E 9,999.99"_s);
    });
}

TEST_F(EditForm, PictureAndCapacityRuleWhatIsTyped)
{
    run([&](kit::Dialog &d) {
        // Letters are dropped by the "999999" picture: the five digits are kept and the sixth slot
        // stays blank.
        type(d, Code, u"1a2b3c4d5"_s);
        EXPECT_EQ(value(d, Code), u"12345 "_s); // digits only, six at most
        // "@!" upper-cases the typed text, which the ten-character width cuts to "PÃO DE AÇÚ".
        d.edit(Desc).setPicture(u"@!"_s);
        type(d, Desc, u"pão de açúcar"_s);
        EXPECT_EQ(value(d, Desc), u"PÃO DE AÇÚ"_s);
        // The mask shows its literals over blanks; eight digits fill the eight slots around them.
        d.edit(Third).setPicture(u"99.999-999"_s);
        d.edit(Third).setValue(u"          "_s);
        EXPECT_EQ(value(d, Third), u"  .   -   "_s);
        type(d, Third, u"01310100"_s);
        EXPECT_EQ(value(d, Third), u"01.310-100"_s);
        // Shrinking the capacity cuts the current value to four characters and caps what is typed
        // next.
        d.edit(Desc).setCapacity(4);
        EXPECT_EQ(value(d, Desc), u"PÃO "_s);
        type(d, Desc, u"abcdef"_s);
        EXPECT_EQ(value(d, Desc), u"ABCD"_s);
        d.edit(Desc).setCapacity(6);
        type(d, Desc, u"abcdefgh"_s);
        EXPECT_EQ(value(d, Desc), u"ABCDEF"_s);
    });
}

TEST_F(EditForm, NumbersAreTypedAnewAndShownByTheirPictureWhenLeft)
{
    dialog.edit(Third).setPicture(u"@E 9,999.99"_s);
    dialog.edit(Third).setNumber(12.5);
    run([&](kit::Dialog &d) {
        EXPECT_EQ(value(d, Third), u"   12,50"_s);
        focus(d, Third);
        // The first key replaces the shown 12,50 instead of editing it, so 1,2,3 comma 4 gives
        // 123.4, shown as "  123,40".
        for (const char *key : {"1", "2", "3", ",", "4"})
            keys(QString::fromLatin1(key));
        leave(d);
        EXPECT_EQ(value(d, Third), u"  123,40"_s);
        EXPECT_EQ(d.edit(Third).number(), 123.4);
        focus(d, Third);
        keys(u"x"_s); // a refused first key keeps the value
        EXPECT_EQ(d.edit(Third).number(), 123.4);
    });
}

TEST_F(EditForm, DatesEditUnderTheirMask)
{
    // An empty Date still shows the date mask.
    dialog.edit(Third).setDate(text::Date());
    run([&](kit::Dialog &d) {
        EXPECT_EQ(value(d, Third), u"  /  /    "_s);
        type(d, Third, u"31122024"_s);
        EXPECT_EQ(value(d, Third), u"31/12/2024"_s);
        EXPECT_EQ(d.edit(Third).date(), text::Date::fromYmd(2024, 12, 31));
        // The field accepts impossible dates as text, but date() then holds no value.
        type(d, Third, u"31022024"_s);
        EXPECT_FALSE(d.edit(Third).date().has_value());
    });
}

TEST_F(EditForm, BackspaceAndDeleteKeepTheWidth)
{
    run([&](kit::Dialog &d) {
        type(d, Desc, u"abcdef"_s);
        // Backspace removes the last character and pads the end, so the field stays ten wide.
        press(d, Desc, Qt::Key_Backspace);
        EXPECT_EQ(value(d, Desc), u"abcde     "_s);
        press(d, Desc, Qt::Key_Home);
        press(d, Desc, Qt::Key_Delete);
        EXPECT_EQ(value(d, Desc), u"bcde      "_s);
        type(d, Third, u"xyz"_s);
        press(d, Third, Qt::Key_Home);
        // Overwrite is set through a free function, not on the field. In the three-wide "xyz", Q
        // replaces x; then R is inserted at slot 1 and pushes z out: "QRy".
        kit::setOverwriteMode(true);
        keys(u"Q"_s);
        kit::setOverwriteMode(false);
        keys(u"R"_s);
        EXPECT_EQ(value(d, Third), u"QRy"_s);
    });
}

TEST_F(EditForm, NavigationKeysEnablingHandlerAndColours)
{
    bool descAllowed = false;
    // The enabling handler is asked when the focus would enter; returning false makes Down skip to
    // the third field.
    dialog.edit(Desc).onWhen([&] { return descAllowed; });
    run([&](kit::Dialog &d) {
        QLineEdit *code = d.widget<QLineEdit>(Code);
        // The code field has this base colour while it holds the focus and loses it once left.
        EXPECT_EQ(code->palette().color(QPalette::Base), QColor(255, 255, 215));
        press(d, Code, Qt::Key_Down); // the description refuses the focus: on to the third field
        EXPECT_EQ(focusedId(d), Third);
        EXPECT_NE(code->palette().color(QPalette::Base), QColor(255, 255, 215));
        press(d, Third, Qt::Key_Up);
        EXPECT_EQ(focusedId(d), Code);
        descAllowed = true;
        press(d, Code, Qt::Key_Enter);
        EXPECT_EQ(focusedId(d), Desc);
        press(d, Desc, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focusedId(d), Code);
        // Down from Code and Enter from Code are the two exits; Backtab left the description, not
        // the code field.
        EXPECT_EQ(validations, 2); // every exit from the code field
    });
}

TEST_F(EditForm, DisabledFieldKeepsItsColoursAndTakesNoKey)
{
    // A proposed value is selected when its field is entered, which the Backtab check below relies
    // on.
    dialog.edit(Code).setValue(u"000001"_s); // proposed, selected when entered
    dialog.edit(Desc).setValue(u"descricao "_s);
    dialog.edit(Desc).setEnabled(false);
    int keysSeen = 0, descValidations = 0;
    dialog.edit(Desc).onKey([&](int) { ++keysSeen; });
    // Always accepts; the counter only shows whether it was called.
    dialog.edit(Desc).onValid([&] { return ++descValidations > 0; });
    run([&](kit::Dialog &d) {
        QLineEdit *desc = d.widget<QLineEdit>(Desc);
        // setEnabled(false) leaves the widget enabled, so it is not greyed out.
        EXPECT_TRUE(desc->isEnabled()); // painted as usual, not greyed
        press(d, Code, Qt::Key_Tab);
        EXPECT_EQ(focusedId(d), Third) << "Tab passes it over";
        press(d, Third, Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(focusedId(d), Code);
        EXPECT_EQ(d.widget<QLineEdit>(Code)->selectedText(), u"000001"_s);

        // A click on it leaves the code field as a click elsewhere would, and the keys typed
        // next go nowhere: not into the code's selected value.
        focus(d, Desc);
        EXPECT_EQ(focusedId(d), Desc);
        // The Tab and the click each left the code field: two validations.
        EXPECT_EQ(validations, 2);
        EXPECT_NE(desc->palette().color(QPalette::Base), QColor(255, 255, 215));
        keys(u"1001"_s);
        pressFocused(Qt::Key_F5);
        EXPECT_EQ(value(d, Code), u"000001"_s);
        EXPECT_EQ(value(d, Desc), u"descricao "_s);
        EXPECT_EQ(keysSeen, 0);
        // The driver refuses to type into a field a user could not type into.
        EXPECT_THROW(type(d, Desc, u"x"_s), std::runtime_error) << "the driver types nowhere a user cannot";
        leave(d);
        EXPECT_EQ(focusedId(d), Third);
        EXPECT_EQ(descValidations, 0) << "a field that takes no key has nothing to validate";
    });
}

TEST_F(EditForm, SelectAllOnEntryLetsTheFirstKeyReplace)
{
    dialog.edit(Desc).setValue(u"antigo    "_s);
    dialog.edit(Desc).setSelectAllOnEntry(true);
    run([&](kit::Dialog &d) {
        press(d, Code, Qt::Key_Tab);
        // The whole "antigo" is selected on entry, so the first key replaces it and the rest is
        // padded to ten.
        keys(u"novo"_s);
        EXPECT_EQ(value(d, Desc), u"novo      "_s);
    });
}

TEST(EditRealBox, BoxShownByAValidationDoesNotLoop)
{
    // No seam: the real box is shown, and closed as a user would.
    kit::Dialog dialog(u"tKitForm"_s);
    dialog.setCloseButton(5011);
    int validations = 0;
    QString boxText;
    Qt::TextFormat boxFormat = Qt::AutoText;
    int otherValidations = 0;
    dialog.edit(5002).setValue(u"  "_s);
    // The comma operator counts the call and then returns true.
    dialog.edit(5002).onValid([&] { return ++otherValidations, true; });
    dialog.edit(5001).setValue(u"  "_s);
    dialog.edit(5001).onValid([&] {
        ++validations;
        // Inside the validation a timer finds the real modal box, records its text and format, and
        // presses Escape on it.
        QTimer::singleShot(50, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            boxText = box->text();
            boxFormat = box->textFormat();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // The answer returned by the box is the validation's result; after Escape the focus comes
        // back to 5001.
        return kit::msgNoYes(u"<b>Código</b> inválido, continuar ?"_s, u"Confirmação"_s);
    });
    // A zero timer runs the user's actions once dialog.run has started its event loop.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::mouseClick(dialog.control(5001), Qt::LeftButton);
        QTest::keyClick(dialog.control(5001), Qt::Key_Tab);
        // The 200 ms wait lets the 50 ms timer close the box before the checks.
        QTest::qWait(200);
        EXPECT_EQ(validations, 1);
        EXPECT_EQ(dialog.focusWidget(), dialog.control(5001)); // the focus goes back there
        QTest::mouseClick(dialog.control(5011), Qt::LeftButton);
    });
    dialog.run();
    EXPECT_EQ(validations, 1);
    // The Tab was refused, so the description was never entered and its validation never ran.
    EXPECT_EQ(otherValidations, 0); // the field the Tab aimed at was never entered
    EXPECT_EQ(boxText, u"<b>Código</b> inválido, continuar ?"_s);
    // The markup in the message is shown as plain text.
    EXPECT_EQ(boxFormat, Qt::PlainText);
}
