// What a user meets when typing: a value refused by a real box, a value the program proposes,
// a click past the end of the text, a narrow field left after typing, decimals a picture hides,
// a password field's padding.
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/focus.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

using namespace kit::testing;

namespace {

// Wide follows First and Third follows Wide in the dialog's Tab order, as the tests' focus checks
// expect.
enum { First = 5001, Wide = 5002, Third = 5003, Save = 5010, Close = 5011 };

// Runs steps inside the dialog with no test seam, so that boxes are real windows that take the
// focus away and give it back as they do for a user.
void runForReal(kit::Dialog &dialog, const std::function<void(kit::Dialog &)> &steps)
{
    dialog.setCloseButton(Close);
    // A zero timer starts the steps after dialog.run has entered its loop and the window is
    // active; with no Script, msgInfo shows a real box.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        settle();
        steps(dialog);
        if (dialog.isVisible())
            click(dialog, Close);
    });
    dialog.run();
}

// Runs steps inside the dialog through the test seam, then closes it.
void runScripted(kit::Dialog &dialog, const std::function<void(kit::Dialog &)> &steps)
{
    // A fresh Script per call, alive until dialog.run returns.
    Script script;
    dialog.setCloseButton(Close);
    script.onDialog(u"tKitForm"_s, [&](kit::Dialog &d) {
        steps(d);
        if (d.isVisible())
            click(d, Close);
    });
    dialog.run();
}

// The next box is closed by OK once it shows.
void closeNextBox()
{
    // Must be called before the box is shown: the timer fires while the box's modal loop runs,
    // waits up to 5 s for an active QMessageBox and presses Return on it.
    QTimer::singleShot(30, [] {
        (void)QTest::qWaitFor([] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr; },
                              5000);
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Return);
    });
}

// Keys typed on into the field that holds the focus.
void typeKeys(kit::Dialog &dialog, int id, const QString &text)
{
    // Unlike type, which is given an id, this only checks where the focus is, so each case proves
    // its own way of reaching the field; a failed ASSERT returns only from this helper.
    ASSERT_EQ(focusedId(dialog), id);
    keys(text);
}

} // namespace

TEST(EditTyping, AfterARefusalBoxTheFirstKeyTypesANewValue)
{
    struct Case {
        const char *name;
        bool number;
        const char *picture;
        const char *refused; // typed, then refused by the validation's box
        bool programResets;  // the validation puts 0 back (as the exit screen does)
        const char *retyped;
        const char *expected; // value() after the retyped text was accepted
    };
    const Case cases[] = {
        {"quantity refused as typed", true, "@E 99,999.999", "100", false, "5", "     5,000"},
        {"quantity reset to zero", true, "@E 99,999.999", "100", true, "5", "     5,000"},
        {"code refused", false, "999999", "000012", false, "13", "13    "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kit::Dialog dialog(u"tKitForm"_s);
        kit::Edit &field = dialog.edit(First);
        if (c.number) {
            field.setPicture(QString::fromUtf8(c.picture));
            field.setNumber(0);
        } else {
            field.setValue(u"      "_s);
            field.setPicture(QString::fromUtf8(c.picture));
        }
        int refusals = 0;
        field.onValid([&] {
            // Number fields compare the parsed number with the refused text read as a double; code
            // fields compare the trimmed text.
            const bool refused = c.number ? field.number() == QString::fromUtf8(c.refused).toDouble()
                                          : field.value().trimmed() == QString::fromUtf8(c.refused);
            if (!refused)
                return true;
            ++refusals;
            // Armed before msgInfo so that OK is pressed while the box is up.
            closeNextBox();
            kit::msgInfo(QStringLiteral("Quantidade acima do estoque"));
            if (c.programResets)
                field.setNumber(0);
            return false;
        });
        runForReal(dialog, [&](kit::Dialog &d) {
            focus(d, First);
            typeKeys(d, First, QString::fromUtf8(c.refused));
            // A real Tab key press, so the box takes the focus away and gives it back as it would
            // for a user.
            QTest::keyClick(d.control(First), Qt::Key_Tab);
            // The box comes and goes; then the dialog is active again, on a busy machine too.
            for (int waited = 0; waited < 5000 && (refusals == 0 || focusedId(d) != First); waited += 20)
                QTest::qWait(20);
            settle();
            EXPECT_EQ(refusals, 1);
            EXPECT_EQ(focusedId(d), First);
            // The retyped text replaces the refused one: "5" gives 5,000, not a value built on
            // 100.
            typeKeys(d, First, QString::fromUtf8(c.retyped));
            leave(d);
            EXPECT_EQ(focusedId(d), Wide);
            EXPECT_EQ(value(d, First), QString::fromUtf8(c.expected));
        });
    }
}

TEST(EditTyping, AProposedValueIsReplacedByTheFirstKey)
{
    // "Novo" proposes the next free code; whichever way the user reaches the field, typing
    // replaces the proposal.
    enum class Entry { ProgramFocus, Tab, Enter, Click, AlreadyFocused };
    const struct {
        const char *name;
        Entry entry;
        bool number;
    } cases[] = {
        {"program focus", Entry::ProgramFocus, false},
        {"tab", Entry::Tab, false},
        {"enter", Entry::Enter, false},
        {"click", Entry::Click, false},
        {"number by program focus", Entry::ProgramFocus, true},
        // A dialog's start: the field has the focus already when the program proposes the value
        // and asks for the focus.
        {"already focused", Entry::AlreadyFocused, false},
        {"number already focused", Entry::AlreadyFocused, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kit::Dialog dialog(u"tKitForm"_s);
        dialog.edit(Wide).setValue(u"     "_s);
        kit::Edit &field = dialog.edit(Third);
        field.setValue(u"      "_s);
        field.setPicture(u"999999"_s);
        if (c.number) {
            // The number picture replaces "999999" set just before.
            field.setPicture(u"@E 999,999"_s);
            field.setNumber(0);
        }
        // propose sets the program's value, 2 or "000002", and only for the two program cases also
        // asks for the focus; Save's click calls it.
        auto propose = [&] {
            if (c.number)
                field.setNumber(2);
            else
                field.setValue(u"000002"_s);
            if (c.entry == Entry::ProgramFocus || c.entry == Entry::AlreadyFocused)
                kit::setFocusLater(field.widget());
        };
        dialog.button(Save).onClick(propose);
        runScripted(dialog, [&](kit::Dialog &d) {
            // The field is focused before the value is proposed, the order a dialog's start uses.
            if (c.entry == Entry::AlreadyFocused) {
                focus(d, Third);
                propose();
                settle();
            } else {
                click(d, Save);
            }
            switch (c.entry) {
            case Entry::ProgramFocus:
            case Entry::AlreadyFocused: break;
            // Tab and Enter reach Third from Wide after the proposal was made.
            case Entry::Tab:
                focus(d, Wide);
                press(d, Wide, Qt::Key_Tab);
                break;
            case Entry::Enter:
                focus(d, Wide);
                press(d, Wide, Qt::Key_Enter);
                break;
            case Entry::Click: focus(d, Third); break;
            }
            ASSERT_EQ(focusedId(d), Third);
            typeKeys(d, Third, u"9"_s);
            leave(d);
            // "9" replaces the proposal: the text is "9" padded to six, the number is shown
            // right-aligned.
            EXPECT_EQ(value(d, Third), c.number ? u"      9"_s : u"9     "_s);
        });
    }
}

TEST(EditTyping, AClickBeyondTheTextLandsAtItsEnd)
{
    const struct {
        const char *name;
        const char *picture;
        const char *typedFirst; // typed and left before the click (empty: a blank field)
        const char *typed;
        const char *expected;
    } cases[] = {
        {"blank description", "", "", "Serrote", "Serrote                 "},
        {"text typed before", "", "Serr", "ote", "Serrote                 "},
        {"date with separators", "", nullptr, "31122024", "31/12/2024"},
        {"zip code", "99.999-999", "013", "10100", "01.310-100"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kit::Dialog dialog(u"tKitForm"_s);
        kit::Edit &field = dialog.edit(Wide);
        // nullptr makes the field a date; an empty string leaves a blank 24-wide text field.
        if (!c.typedFirst)
            field.setDate(text::Date());
        else {
            field.setValue(QString(24, u' '));
            if (*c.picture)
                field.setPicture(QString::fromUtf8(c.picture));
        }
        runScripted(dialog, [&](kit::Dialog &d) {
            // Text typed and left first means the click lands after "Serr" or "013", not at the
            // field's start.
            if (c.typedFirst && *c.typedFirst) {
                type(d, Wide, QString::fromUtf8(c.typedFirst));
                leave(d);
            }
            // The click then enters Wide from another field.
            focus(d, First);
            QWidget *line = d.control(Wide);
            // Two thirds across the field lies past the text; the caret still lands at the end of
            // the text, so "Serr" plus "ote" reads "Serrote".
            QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(line->width() * 2 / 3, line->height() / 2));
            settle();
            ASSERT_EQ(focusedId(d), Wide);
            typeKeys(d, Wide, QString::fromUtf8(c.typed));
            EXPECT_EQ(value(d, Wide), QString::fromUtf8(c.expected));
        });
    }
}

TEST(EditTyping, ABlankProposalShowsNoSelectedBlanks)
{
    // The login, a report's product code: an empty field entered shows the caret at its start,
    // not a bar of selected padding; a value is selected whole, and typing works in both.
    const struct {
        const char *name;
        const char *value; // nothing: an empty date
        const char *picture;
        bool selected;
        const char *typed;
        const char *expected;
    } cases[] = {
        {"blank text", "          ", "", false, "joao", "joao      "},
        {"blank code", "      ", "999999", false, "12", "12    "},
        {"blank date", nullptr, "", false, "31122024", "31/12/2024"},
        {"a value", "000002", "999999", true, "9", "9     "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kit::Dialog dialog(u"tKitForm"_s);
        // First gets a value so it is an edit the Tab can leave.
        dialog.edit(First).setValue(u"     "_s);
        kit::Edit &field = dialog.edit(Wide);
        if (!c.value) {
            field.setDate(text::Date());
        } else {
            field.setValue(QString::fromUtf8(c.value));
            if (*c.picture)
                field.setPicture(QString::fromUtf8(c.picture));
        }
        auto *line = dialog.widget<QLineEdit>(Wide);
        runScripted(dialog, [&](kit::Dialog &d) {
            focus(d, First);
            press(d, First, Qt::Key_Tab);
            ASSERT_EQ(focusedId(d), Wide);
            // Blank text, a blank code and an empty date show no selection and the caret at 0;
            // only "000002" is selected, so "9" replaces it.
            EXPECT_EQ(line->hasSelectedText(), c.selected);
            if (!c.selected) {
                EXPECT_EQ(line->cursorPosition(), 0);
            }
            typeKeys(d, Wide, QString::fromUtf8(c.typed));
            EXPECT_EQ(value(d, Wide), QString::fromUtf8(c.expected));
        });
    }
}

TEST(EditTyping, AFieldLeftShowsItsBeginning)
{
    const struct {
        const char *name;
        bool number;
        const char *typed;
    } cases[] = {
        {"long name in a narrow field", false, "Ferragens São João Ltda"},
        {"long number", true, "123456789"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kit::Dialog dialog(u"tKitForm"_s);
        kit::Edit &field = dialog.edit(First);
        if (c.number) {
            field.setPicture(u"@E 999,999,999.99"_s);
            field.setNumber(0);
        } else {
            field.setValue(QString(40, u' '));
        }
        auto *line = dialog.widget<QLineEdit>(First);
        // 60 px is narrower than the text typed, so typing scrolls it.
        line->setFixedWidth(60);
        runScripted(dialog, [&](kit::Dialog &d) {
            type(d, First, QString::fromUtf8(c.typed));
            EXPECT_GT(line->cursorPosition(), 0);
            leave(d);
            // Leaving puts the caret at 0 with nothing selected.
            EXPECT_EQ(line->cursorPosition(), 0);
            EXPECT_FALSE(line->hasSelectedText());
            // The first character is in sight at the left margin.
            EXPECT_EQ(line->cursorPositionAt(QPoint(4, line->height() / 2)), 0);
        });
    }
}

TEST(EditTyping, ANumberKeepsTheDecimalsItsPictureHidesUntilTyped)
{
    const struct {
        const char *name;
        const char *picture;
        double given;
        const char *typed; // nullptr: the field is only passed through
        double expected;
    } cases[] = {
        {"average cost tabbed through", "@E 999,999.99", 2.3333, nullptr, 2.3333},
        {"unit value never touched", "@E 9,999.99", 1.2345, nullptr, 1.2345},
        {"typed value is what was typed", "@E 999,999.99", 2.3333, "2,5", 2.5},
        {"refused first key keeps the exact value", "@E 999,999.99", 2.3333, "x", 2.3333},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kit::Dialog dialog(u"tKitForm"_s);
        kit::Edit &field = dialog.edit(Third);
        field.setPicture(QString::fromUtf8(c.picture));
        // 2.3333 is shown with the picture's two decimals while the exact value is kept.
        field.setNumber(c.given);
        runScripted(dialog, [&](kit::Dialog &d) {
            focus(d, First);
            press(d, First, Qt::Key_Tab);
            // Tab from First lands on Wide, Tab from Wide on Third.
            press(d, Wide, Qt::Key_Tab);
            ASSERT_EQ(focusedId(d), Third);
            if (c.typed)
                typeKeys(d, Third, QString::fromUtf8(c.typed));
            leave(d);
            // The screen shows the picture's decimals all along.
            EXPECT_EQ(d.edit(Third).number(), c.expected);
            // A second pass through the field must not round the value to what is shown.
            focus(d, Third);
            leave(d);
            EXPECT_EQ(d.edit(Third).number(), c.expected);
        });
        // A new picture shows the value anew without losing it.
        if (!c.typed) {
            // After the dialog has closed, a wider picture shows the kept value anew and number()
            // still returns it.
            field.setPicture(u"@E 999,999.9999"_s);
            EXPECT_EQ(field.number(), c.given);
        }
    }
}

TEST(EditTyping, APasswordFieldShowsOnlyWhatWasTyped)
{
    kit::Dialog dialog(u"tKitForm"_s);
    kit::Edit &field = dialog.edit(First);
    auto *line = dialog.widget<QLineEdit>(First);
    line->setEchoMode(QLineEdit::Password);
    // Ten blanks show as empty text while value() keeps the padding.
    field.setValue(QString(10, u' '));
    EXPECT_EQ(line->text(), QString());
    EXPECT_EQ(field.value(), QString(10, u' '));
    runScripted(dialog, [&](kit::Dialog &d) {
        type(d, First, u"abc"_s);
        EXPECT_EQ(line->text(), u"abc"_s);
        press(d, First, Qt::Key_Backspace);
        EXPECT_EQ(line->text(), u"ab"_s);
        // The value's width caps the text at ten characters, so only "abcdefghij" is kept.
        typeKeys(d, First, u"cdefghijklm"_s);
        EXPECT_EQ(line->text(), u"abcdefghij"_s);
        leave(d);
        EXPECT_EQ(d.edit(First).value(), u"abcdefghij"_s);
    });
    // After run, the shown text drops the padding and value() keeps it.
    field.setValue(u"seg       "_s);
    EXPECT_EQ(line->text(), u"seg"_s);
    EXPECT_EQ(field.value(), u"seg       "_s);
}

TEST(EditTyping, AValueSelectedOnEntryShowsItsBeginning)
{
    const struct {
        const char *name;
        bool selectAllOnEntry; // else the program's value, selected as proposed
        bool byClick;          // else by Tab
    } cases[] = {
        {"proposed, by Tab", false, false},
        {"proposed, by a click", false, true},
        {"selected on entry, by Tab", true, false},
    };
    const QString name = u"AQUI O NOME DE SUA EMPRESA, COM UM NOME BEM MAIS LONGO QUE O CAMPO"_s;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kit::Dialog dialog(u"tKitForm"_s);
        dialog.edit(First).setValue(u"     "_s);
        kit::Edit &field = dialog.edit(Wide);
        // The 80-wide value is much longer than the 120 px field.
        field.setValue(name.leftJustified(80));
        field.setSelectAllOnEntry(c.selectAllOnEntry);
        auto *line = dialog.widget<QLineEdit>(Wide);
        line->setFixedWidth(120);
        runScripted(dialog, [&](kit::Dialog &d) {
            if (c.selectAllOnEntry)
                type(d, Wide, name); // the user's own value: not proposed any more
            focus(d, First);
            if (c.byClick)
                focus(d, Wide);
            else
                press(d, First, Qt::Key_Tab);
            ASSERT_EQ(focusedId(d), Wide);
            // The whole text is selected on entry, yet its first character is at the left margin.
            EXPECT_EQ(line->selectedText(), line->text());
            EXPECT_EQ(line->cursorPositionAt(QPoint(4, line->height() / 2)), 0) << "its first character in sight";
            typeKeys(d, Wide, u"Loja"_s);
            // "Loja" replaces the whole selection and is padded back to 80.
            EXPECT_EQ(value(d, Wide), u"Loja"_s.leftJustified(80));
        });
    }
}

TEST(EditTyping, EndAndAClickPastTheTextLetTypingAppend)
{
    // "Alterar" proposes the stored value; the user goes to its end to add to it. In a full field
    // the caret stands on the last slot, where a key replaces the last character in either mode.
    enum class Kind { Text, Date, Number };
    enum class Reach { End, ClickPast, HomeShiftEnd };
    const struct {
        const char *name;
        Kind kind;
        const char *value;
        const char *picture;
        Reach reach;
        bool overwrite;
        const char *typed;
        const char *expected; // after the field was left
    } cases[] = {
        {"padded description", Kind::Text, "Limpeza", "", Reach::End, false, " e Higiene", "Limpeza e Higiene"},
        {"padded description, overwrite", Kind::Text, "Limpeza", "", Reach::End, true, " e Higiene",
         "Limpeza e Higiene"},
        {"padded description by a click", Kind::Text, "Limpeza", "", Reach::ClickPast, false, " e Higiene",
         "Limpeza e Higiene"},
        {"clear-on-first-key picture", Kind::Text, "Limpeza", "@K", Reach::End, false, "s", "Limpezas"},
        {"full field", Kind::Text, "ABCDEFGHIJ", "", Reach::End, false, "Z", "ABCDEFGHIZ"},
        {"full field, overwrite", Kind::Text, "ABCDEFGHIJ", "", Reach::End, true, "Z", "ABCDEFGHIZ"},
        {"full field by a click", Kind::Text, "ABCDEFGHIJ", "", Reach::ClickPast, false, "Z", "ABCDEFGHIZ"},
        {"zip code half typed", Kind::Text, "01.3  -   ", "99.999-999", Reach::End, false, "10100", "01.310-100"},
        {"full date", Kind::Date, "31/12/2024", "", Reach::End, false, "5", "31/12/2025"},
        {"selected to the end", Kind::Text, "Limpeza", "", Reach::HomeShiftEnd, false, "Higiene", "Higiene"},
        // A number keeps its rule: its first key types it anew.
        {"number", Kind::Number, "24", "@E 99,999.999", Reach::End, false, "7", "     7,000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kit::Dialog dialog(u"tKitForm"_s);
        kit::Edit &field = dialog.edit(Wide);
        const QString stored = QString::fromUtf8(c.value);
        // A ten-character value gets a ten-wide field so it fills it; the others get 30.
        const int capacity = stored.size() == 10 ? 10 : 30; // the ten-character values fill their field
        switch (c.kind) {
        case Kind::Text:
            field.setValue(stored.leftJustified(capacity));
            if (*c.picture)
                field.setPicture(QString::fromUtf8(c.picture));
            break;
        // Dereferenced unchecked; the only date case holds "31/12/2024".
        case Kind::Date: field.setDate(*text::Date::parseText(stored.toStdU16String())); break;
        case Kind::Number:
            field.setPicture(QString::fromUtf8(c.picture));
            field.setNumber(stored.toDouble());
            break;
        }
        // Overwrite is set through a free function, not on the field; it is reset after each case
        // so later cases and tests start in insert mode.
        kit::setOverwriteMode(c.overwrite);
        runScripted(dialog, [&](kit::Dialog &d) {
            focus(d, Wide);
            QWidget *line = d.control(Wide);
            switch (c.reach) {
            // End stops after the last typed character, not after the padding: " e Higiene"
            // follows "Limpeza". In a full field it stands on the last slot, so "Z" replaces J and
            // "5" turns 2024 into 2025.
            case Reach::End: press(d, Wide, Qt::Key_End); break;
            case Reach::ClickPast:
                // 10 px from the right edge is past "Limpeza" and past the end of a full field.
                QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(line->width() - 10, line->height() / 2));
                settle();
                break;
            // Home then Shift+End selects the text, so "Higiene" replaces "Limpeza".
            case Reach::HomeShiftEnd:
                press(d, Wide, Qt::Key_Home);
                press(d, Wide, Qt::Key_End, Qt::ShiftModifier);
                break;
            }
            typeKeys(d, Wide, QString::fromUtf8(c.typed));
            leave(d);
            const QString expected = QString::fromUtf8(c.expected);
            // Text is compared padded to its capacity; dates and numbers are compared as shown.
            EXPECT_EQ(value(d, Wide), c.kind == Kind::Text ? expected.leftJustified(capacity) : expected);
        });
        kit::setOverwriteMode(false);
    }
}
