/*
 * Tests the kit's message boxes and file dialogs in two ways. The first way uses a Script, which
 * lists the boxes and file names a test expects, in order, with their answers. The scripted tests
 * check that calls consume the script in order, and that a wrong kind, a wrong title, an
 * unexpected box or a never-shown box each report a non-fatal gtest failure. The second way shows
 * real QMessageBox windows and answers them with a simulated key. A single-shot QTimer is armed
 * before the blocking call, so its lambda runs inside the box's modal loop, reads the active modal
 * widget and closes it with the key.
 */
#include "platform/kit/boxes.h"
#include "platform/kit/files.h"
#include "platform/kit/testing/script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using kit::BoxKind;
using kit::testing::Script;

TEST(Boxes, AnsweredInOrderThroughTheSeam)
{
    Script script;
    // The NoYes entry answers false and the YesNo entry answers true. The expectations below check
    // that those scripted answers come back in the same order. The info entry takes no answer.
    script.box(BoxKind::NoYes, u"Já Existe um Grupo com esta Descrição ?"_s, u"Confirmação"_s, false)
        .box(BoxKind::YesNo, u"Continuar ?"_s, u"Confirme"_s, true)
        .info(u"Código já Cadastrado, tente outro"_s, u"Informações !"_s);
    EXPECT_FALSE(kit::msgNoYes(u"Já Existe um Grupo com esta Descrição ?"_s, u"Confirmação"_s));
    EXPECT_TRUE(kit::msgYesNo(u"Continuar ?"_s, u"Confirme"_s));
    kit::msgInfo(u"Código já Cadastrado, tente outro"_s, u"Informações !"_s);
    // done() is expected to be true only after every scripted entry has been consumed.
    EXPECT_TRUE(script.done());
}

TEST(Boxes, WithoutTitleTheKitsOwn)
{
    Script script;
    // msgStop and msgAlert are called without a title below, so they pass only if what they show
    // matches these entries, including the "Atenção" title given for the Alert.
    script.box(BoxKind::Stop, u"Falhou"_s).box(BoxKind::Alert, u"Cuidado"_s, u"Atenção"_s);
    kit::msgStop(u"Falhou"_s);
    kit::msgAlert(u"Cuidado"_s);
}

TEST(Boxes, UnexpectedOrDifferentBoxFailsTheTest)
{
    // EXPECT_NONFATAL_FAILURE needs exactly one non-fatal failure containing the substring. The
    // unexpected box still returns an answer, and the inner check expects it to be false.
    EXPECT_NONFATAL_FAILURE(
        {
            Script script;
            EXPECT_FALSE(kit::msgYesNo(u"Apagar tudo ?"_s));
        },
        "unexpected Yes/No box: \"Apagar tudo ?\"");
    EXPECT_NONFATAL_FAILURE(
        {
            Script script;
            script.info(u"Gravado"_s, u"Informação"_s);
            kit::msgAlert(u"Gravado"_s, u"Informação"_s);
        },
        "kind of the box");
    EXPECT_NONFATAL_FAILURE(
        {
            Script script;
            script.info(u"Gravado"_s, u"Informação"_s);
            kit::msgInfo(u"Gravado"_s, u"Aviso"_s);
        },
        "title of the box");
    // No box is shown in this block, so the entry is still pending when the Script's scope ends.
    // That pending entry is what reports "never shown".
    EXPECT_NONFATAL_FAILURE(
        {
            Script script;
            script.info(u"Gravado"_s);
        },
        "never shown");
}

TEST(Boxes, FileDialogsAnsweredThroughTheSeam)
{
    Script script;
    // Each fileName entry answers the next file dialog in turn. The empty second entry comes back
    // as an empty name from getOpenFileName.
    script.fileName(u"/tmp/relatorio.txt"_s).fileName(QString());
    EXPECT_EQ(kit::getSaveFileName(u"Texto (*.txt) | *.txt"_s, u"Salvar"_s, u"texto/relatorio.txt"_s),
              u"/tmp/relatorio.txt"_s);
    EXPECT_TRUE(kit::getOpenFileName(u"*.zip"_s, u"Abrir"_s, u"."_s).isEmpty());
}

TEST(Boxes, FileMasksBecomeQtFilters)
{
    // "|" separates a description from its patterns. The cases show several pairs joined with
    // ";;", "*.bmp;*.jpg" becoming "(*.bmp *.jpg)", a description that already carries "(*.txt)"
    // not getting it twice, and a mask already in Qt form staying as it is.
    struct Case {
        const char *mask;
        const char *filter;
    } cases[] = {
        {"Texto | *.txt", "Texto (*.txt)"},
        {"Texto (*.txt) | *.txt | Todos | *.*", "Texto (*.txt);;Todos (*.*)"},
        {"Imagens | *.bmp;*.jpg", "Imagens (*.bmp *.jpg)"},
        {"PDF (*.pdf)", "PDF (*.pdf)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kit::qtFileFilter(QString::fromUtf8(c.mask)), QString::fromUtf8(c.filter)) << c.mask;
}

namespace {

// Shows a real box (no seam) and answers it with a key, as a user would; returns the answer and
// what the box showed.
struct Shown {
    bool answer = false;
    QString title, text;
    QStringList buttons;
    Qt::TextFormat format = Qt::AutoText;
    // The box's width in pixels when the timer fired. The width test compares it with the bold
    // width of the title.
    int width = 0;
};

Shown answerWithKey(kit::BoxKind kind, const QString &text, const QString &title, Qt::Key key)
{
    Shown shown;
    // The 20 ms timer is queued before showBox blocks, so it fires inside the box's modal loop,
    // where activeModalWidget is the box.
    QTimer::singleShot(20, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown.title = box->windowTitle();
        shown.text = box->text();
        shown.format = box->textFormat();
        shown.width = box->width();
        for (QAbstractButton *b : box->buttons())
            shown.buttons << b->text();
        // The key click closes the box, which lets showBox below return with the answer that key
        // chose.
        QTest::keyClick(box, key);
    });
    shown.answer = kit::showBox(kind, text, title);
    return shown;
}

} // namespace

TEST(Boxes, RealBoxesShowPlainTextAndStartOnTheirDefault)
{
    // The HTML tags must be shown literally, with a PlainText format. Return on a NoYes box takes
    // its default, which is expected to be No, so the answer is false.
    Shown noYes = answerWithKey(BoxKind::NoYes, u"Excluir <b>tudo</b> ?"_s, u"Confirmação"_s, Qt::Key_Return);
    EXPECT_FALSE(noYes.answer);
    EXPECT_EQ(noYes.text, u"Excluir <b>tudo</b> ?"_s);
    EXPECT_EQ(noYes.format, Qt::PlainText);
    EXPECT_EQ(noYes.title, u"Confirmação"_s);
    EXPECT_TRUE(noYes.buttons.contains(u"Sim"_s) && noYes.buttons.contains(u"Não"_s));

    // On a YesNo box, Return gives true and Escape gives false. An Information box with an empty
    // title is expected to show the kit's default title for that kind.
    EXPECT_TRUE(answerWithKey(BoxKind::YesNo, u"Continuar ?"_s, u""_s, Qt::Key_Return).answer);
    EXPECT_FALSE(answerWithKey(BoxKind::YesNo, u"Continuar ?"_s, u""_s, Qt::Key_Escape).answer);
    Shown info = answerWithKey(BoxKind::Information, u"Gravado"_s, u""_s, Qt::Key_Return);
    EXPECT_EQ(info.title, kit::defaultBoxTitle(BoxKind::Information));
}

TEST(Boxes, ARealBoxIsAsWideAsItsWholeTitle)
{
    // The window manager writes the title in a bold face, beside the window's icon and the
    // frame's buttons (close, maximise, minimise): a box narrower than that has its title cut.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Four frame items of 20 pixels each: the icon plus the close, maximise and minimise buttons.
    // The box must be at least the title's bold advance plus 80 pixels wide.
    const int frameButtons = 4 * 20;
    const struct {
        const char *title;
        const char *text;
    } cases[] = {
        {"Informação", "Produto Inativo !"},
        {"Atualização de Versões do Sistema de Controle de Estoque", "Ok"},
        {"", "Gravado"}, // the kit's own title
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const Shown shown =
            answerWithKey(BoxKind::Information, QString::fromUtf8(c.text), QString::fromUtf8(c.title), Qt::Key_Return);
        // shown.title is the title actually displayed, so for the empty case the kit's default
        // title is what gets measured.
        EXPECT_GE(shown.width, metrics.horizontalAdvance(shown.title) + frameButtons);
    }
    // A long text still sets the width itself.
    const QString longText(120, u'x');
    // 120 characters of text must make the box more than 100 pixels wider than the title alone
    // needs.
    const Shown wide = answerWithKey(BoxKind::Information, longText, u"Informação"_s, Qt::Key_Return);
    EXPECT_GT(wide.width, metrics.horizontalAdvance(u"Informação"_s) + frameButtons + 100);
}

TEST(Boxes, ABoxShownWithNoActiveWindowGivesTheFocusBackToTheDialog)
{
    // A print dialog has just closed with a failure: the box that says so finds no active window.
    QDialog owner;
    auto *field = new QLineEdit(&owner);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    field->setFocus();
    {
        // printDialog is destroyed at the end of this scope, just as a print dialog closes.
        QDialog printDialog(&owner);
        printDialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&printDialog));
    }
    QTest::qWait(20);
    // Clears any window the platform still reports as active, so the box below really finds no
    // active window.
    if (QApplication::activeWindow())
        QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QWidget *boxParent = nullptr;
    QTimer::singleShot(50, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The box's parent is expected to be owner, the dialog that held the focus before.
        boxParent = box->parentWidget();
        QTest::keyClick(box, Qt::Key_Return);
    });
    kit::msgStop(u"Não foi possível imprimir o relatório."_s);
    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &owner; }, 5000);
    EXPECT_EQ(boxParent, &owner);
    EXPECT_EQ(QApplication::activeWindow(), &owner);
    EXPECT_EQ(QApplication::focusWidget(), field) << "Escape and typing reach the dialog again";
}
