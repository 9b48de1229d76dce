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

using namespace kit::testing;

namespace {

enum { Code = 5001, Desc = 5002, Third = 5003, Save = 5010, Close = 5011 };

// The shape of a register's edit dialog: a code refused while it is "000012", a description,
// a save button and "Fechar".
struct EditForm : ::testing::Test {
    Script script;
    kit::Dialog dialog{"tKitForm"};
    int validations = 0;
    int saves = 0;

    void SetUp() override
    {
        dialog.setCloseButton(Close);
        dialog.edit(Code).setValue("      ");
        dialog.edit(Code).setPicture("999999");
        dialog.edit(Code).onValid([this] {
            ++validations;
            if (dialog.edit(Code).value() == "000012") {
                kit::msgInfo("Código já Cadastrado, tente outro", "Informações !");
                return false;
            }
            return true;
        });
        dialog.edit(Desc).setValue(QString(10, ' '));
        dialog.edit(Third).setValue("abc");
        dialog.button(Save).onClick([this] { ++saves; });
        dialog.onInit([this] { kit::setFocusLater(dialog.control(Code)); });
    }

    void run(std::function<void(kit::Dialog &)> steps)
    {
        script.onDialog("tKitForm", [steps](kit::Dialog &d) {
            settle();
            steps(d);
            if (d.isVisible())
                click(d, Close);
        });
        dialog.run();
    }
};

} // namespace

TEST_F(EditForm, ValidationKeepsTheFocusAndRunsOnEveryExit)
{
    run([&](kit::Dialog &d) {
        EXPECT_EQ(focusedId(d), Code);
        leave(d); // unchanged, still validated
        EXPECT_EQ(validations, 1);
        EXPECT_EQ(focusedId(d), Desc);
        script.info("Código já Cadastrado, tente outro", "Informações !");
        type(d, Code, "000012");
        leave(d);
        EXPECT_EQ(validations, 2);
        EXPECT_EQ(focusedId(d), Code);
        type(d, Code, "000013");
        press(d, Code, Qt::Key_Return);
        EXPECT_EQ(focusedId(d), Desc);
    });
    EXPECT_EQ(validations, 3);
}

TEST_F(EditForm, ClosingByFecharEscapeOrCloseBoxSkipsValidation)
{
    for (int way = 0; way < 3; ++way) {
        Script local;
        kit::Dialog d2("tKitForm");
        d2.setCloseButton(Close);
        int checks = 0;
        d2.edit(Code).setValue("000012");
        d2.edit(Code).onValid([&] {
            ++checks;
            return false;
        });
        local.onDialog("tKitForm", [&](kit::Dialog &d) {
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
        script.info("Código já Cadastrado, tente outro", "Informações !");
        type(d, Code, "12");
        EXPECT_EQ(value(d, Code), QString("12    "));
        type(d, Code, "000012");
        click(d, Save);
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(focusedId(d), Code);
        script.info("Código já Cadastrado, tente outro", "Informações !");
        press(d, Code, Qt::Key_G, Qt::AltModifier); // the accelerator leaves the field too
        EXPECT_EQ(saves, 0);
        script.info("Código já Cadastrado, tente outro", "Informações !");
        auto &order = d.radio({5030, 5031});
        order.setValue(2);
        click(d, 5030); // an option is no different
        EXPECT_EQ(order.value(), 2);
        EXPECT_EQ(focusedId(d), Code);
        type(d, Code, "000014");
        click(d, Save);
        EXPECT_EQ(saves, 1);
        // A button that takes no focus: the field is validated before it acts, and a value the
        // action puts into the field is validated again when the field is left.
        d.widget<QAbstractButton>(Save)->setFocusPolicy(Qt::NoFocus);
        d.button(Save).onClick([&] {
            ++saves;
            d.edit(Code).setValue("000012");
        });
        type(d, Code, "000015");
        const int before = validations;
        click(d, Save);
        EXPECT_EQ(saves, 2);
        EXPECT_EQ(validations, before + 1);
        EXPECT_EQ(focusedId(d), Code);
        script.info("Código já Cadastrado, tente outro", "Informações !");
        leave(d);
        EXPECT_EQ(focusedId(d), Code);
    });
}

TEST_F(EditForm, KeyHandlerGetsVirtualKeyCodes)
{
    std::vector<int> keys;
    dialog.edit(Code).onKey([&](int vk) { keys.push_back(vk); });
    run([&](kit::Dialog &d) {
        press(d, Code, Qt::Key_F5);
        press(d, Code, Qt::Key_F4);
    });
    EXPECT_EQ(keys, (std::vector<int>{116, 115}));
}

TEST_F(EditForm, PictureAndCapacityRuleWhatIsTyped)
{
    run([&](kit::Dialog &d) {
        type(d, Code, "1a2b3c4d5");
        EXPECT_EQ(value(d, Code), QString("12345 ")); // digits only, six at most
        d.edit(Desc).setPicture("@!");
        type(d, Desc, "pão de açúcar");
        EXPECT_EQ(value(d, Desc), QString("PÃO DE AÇÚ"));
        d.edit(Third).setPicture("99.999-999");
        d.edit(Third).setValue("          ");
        EXPECT_EQ(value(d, Third), QString("  .   -   "));
        type(d, Third, "01310100");
        EXPECT_EQ(value(d, Third), QString("01.310-100"));
        d.edit(Desc).setCapacity(4);
        EXPECT_EQ(value(d, Desc), QString("PÃO "));
        type(d, Desc, "abcdef");
        EXPECT_EQ(value(d, Desc), QString("ABCD"));
        d.edit(Desc).setCapacity(6);
        type(d, Desc, "abcdefgh");
        EXPECT_EQ(value(d, Desc), QString("ABCDEF"));
    });
}

TEST_F(EditForm, NumbersAreTypedAnewAndShownByTheirPictureWhenLeft)
{
    dialog.edit(Third).setPicture("@E 9,999.99");
    dialog.edit(Third).setNumber(12.5);
    run([&](kit::Dialog &d) {
        EXPECT_EQ(value(d, Third), QString("   12,50"));
        focus(d, Third);
        for (const char *key : {"1", "2", "3", ",", "4"})
            QTest::keyClicks(d.control(Third), key);
        leave(d);
        EXPECT_EQ(value(d, Third), QString("  123,40"));
        EXPECT_EQ(d.edit(Third).number(), 123.4);
        focus(d, Third);
        QTest::keyClicks(d.control(Third), "x"); // a refused first key keeps the value
        EXPECT_EQ(d.edit(Third).number(), 123.4);
    });
}

TEST_F(EditForm, DatesEditUnderTheirMask)
{
    dialog.edit(Third).setDate(text::Date());
    run([&](kit::Dialog &d) {
        EXPECT_EQ(value(d, Third), QString("  /  /    "));
        type(d, Third, "31122024");
        EXPECT_EQ(value(d, Third), QString("31/12/2024"));
        EXPECT_EQ(d.edit(Third).date(), text::Date::fromYmd(2024, 12, 31));
        type(d, Third, "31022024");
        EXPECT_FALSE(d.edit(Third).date().has_value());
    });
}

TEST_F(EditForm, BackspaceAndDeleteKeepTheWidth)
{
    run([&](kit::Dialog &d) {
        type(d, Desc, "abcdef");
        press(d, Desc, Qt::Key_Backspace);
        EXPECT_EQ(value(d, Desc), QString("abcde     "));
        press(d, Desc, Qt::Key_Home);
        press(d, Desc, Qt::Key_Delete);
        EXPECT_EQ(value(d, Desc), QString("bcde      "));
        type(d, Third, "xyz");
        press(d, Third, Qt::Key_Home);
        kit::setOverwriteMode(true);
        QTest::keyClicks(d.control(Third), "Q");
        kit::setOverwriteMode(false);
        QTest::keyClicks(d.control(Third), "R");
        EXPECT_EQ(value(d, Third), QString("QRy"));
    });
}

TEST_F(EditForm, NavigationKeysEnablingHandlerAndColours)
{
    bool descAllowed = false;
    dialog.edit(Desc).onWhen([&] { return descAllowed; });
    run([&](kit::Dialog &d) {
        QLineEdit *code = d.widget<QLineEdit>(Code);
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
        EXPECT_EQ(validations, 2); // every exit from the code field
    });
}

TEST_F(EditForm, DisabledFieldKeepsItsColoursAndIsPassedOver)
{
    dialog.edit(Desc).setValue("descricao ");
    dialog.edit(Desc).setEnabled(false);
    run([&](kit::Dialog &d) {
        QLineEdit *desc = d.widget<QLineEdit>(Desc);
        EXPECT_TRUE(desc->isEnabled()); // painted as usual, not greyed
        press(d, Code, Qt::Key_Tab);
        EXPECT_EQ(focusedId(d), Third);
        QTest::keyClicks(desc, "x");
        EXPECT_EQ(value(d, Desc), QString("descricao "));
    });
}

TEST_F(EditForm, SelectAllOnEntryLetsTheFirstKeyReplace)
{
    dialog.edit(Desc).setValue("antigo    ");
    dialog.edit(Desc).setSelectAllOnEntry(true);
    run([&](kit::Dialog &d) {
        press(d, Code, Qt::Key_Tab);
        QTest::keyClicks(d.control(Desc), "novo");
        EXPECT_EQ(value(d, Desc), QString("novo      "));
    });
}

TEST(EditRealBox, BoxShownByAValidationDoesNotLoop)
{
    // No seam: the real box is shown, and closed as a user would.
    kit::Dialog dialog("tKitForm");
    dialog.setCloseButton(5011);
    int validations = 0;
    QString boxText;
    Qt::TextFormat boxFormat = Qt::AutoText;
    int otherValidations = 0;
    dialog.edit(5002).setValue("  ");
    dialog.edit(5002).onValid([&] { return ++otherValidations, true; });
    dialog.edit(5001).setValue("  ");
    dialog.edit(5001).onValid([&] {
        ++validations;
        QTimer::singleShot(50, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            boxText = box->text();
            boxFormat = box->textFormat();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        return kit::msgNoYes("<b>Código</b> inválido, continuar ?", "Confirmação");
    });
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::mouseClick(dialog.control(5001), Qt::LeftButton);
        QTest::keyClick(dialog.control(5001), Qt::Key_Tab);
        QTest::qWait(200);
        EXPECT_EQ(validations, 1);
        EXPECT_EQ(dialog.focusWidget(), dialog.control(5001)); // the focus goes back there
        QTest::mouseClick(dialog.control(5011), Qt::LeftButton);
    });
    dialog.run();
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(otherValidations, 0); // the field the Tab aimed at was never entered
    EXPECT_EQ(boxText, QString("<b>Código</b> inválido, continuar ?"));
    EXPECT_EQ(boxFormat, Qt::PlainText);
}
