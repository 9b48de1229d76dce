#include "platform/kit/boxes.h"
#include "platform/kit/files.h"
#include "platform/kit/testing/script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using kit::BoxKind;
using kit::testing::Script;

TEST(Boxes, AnsweredInOrderThroughTheSeam)
{
    Script script;
    script.box(BoxKind::NoYes, "Já Existe um Grupo com esta Descrição ?", "Confirmação", false)
        .box(BoxKind::YesNo, "Continuar ?", "Confirme", true)
        .info("Código já Cadastrado, tente outro", "Informações !");
    EXPECT_FALSE(kit::msgNoYes("Já Existe um Grupo com esta Descrição ?", "Confirmação"));
    EXPECT_TRUE(kit::msgYesNo("Continuar ?", "Confirme"));
    kit::msgInfo("Código já Cadastrado, tente outro", "Informações !");
    EXPECT_TRUE(script.done());
}

TEST(Boxes, WithoutTitleTheKitsOwn)
{
    Script script;
    script.box(BoxKind::Stop, "Falhou").box(BoxKind::Alert, "Cuidado", "Atenção");
    kit::msgStop("Falhou");
    kit::msgAlert("Cuidado");
}

TEST(Boxes, UnexpectedOrDifferentBoxFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            Script script;
            EXPECT_FALSE(kit::msgYesNo("Apagar tudo ?"));
        },
        "unexpected Yes/No box: \"Apagar tudo ?\"");
    EXPECT_NONFATAL_FAILURE(
        {
            Script script;
            script.info("Gravado", "Informação");
            kit::msgAlert("Gravado", "Informação");
        },
        "kind of the box");
    EXPECT_NONFATAL_FAILURE(
        {
            Script script;
            script.info("Gravado", "Informação");
            kit::msgInfo("Gravado", "Aviso");
        },
        "title of the box");
    EXPECT_NONFATAL_FAILURE(
        {
            Script script;
            script.info("Gravado");
        },
        "never shown");
}

TEST(Boxes, FileDialogsAnsweredThroughTheSeam)
{
    Script script;
    script.fileName("/tmp/relatorio.txt").fileName(QString());
    EXPECT_EQ(kit::getSaveFileName("Texto (*.txt) | *.txt", "Salvar", "texto/relatorio.txt"),
              QString("/tmp/relatorio.txt"));
    EXPECT_TRUE(kit::getOpenFileName("*.zip", "Abrir", ".").isEmpty());
}

TEST(Boxes, FileMasksBecomeQtFilters)
{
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
        EXPECT_EQ(kit::qtFileFilter(c.mask), QString::fromUtf8(c.filter)) << c.mask;
}

namespace {

// Shows a real box (no seam) and answers it with a key, as a user would; returns the answer and
// what the box showed.
struct Shown {
    bool answer = false;
    QString title, text;
    QStringList buttons;
    Qt::TextFormat format = Qt::AutoText;
};

Shown answerWithKey(kit::BoxKind kind, const QString &text, const QString &title, Qt::Key key)
{
    Shown shown;
    QTimer::singleShot(20, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown.title = box->windowTitle();
        shown.text = box->text();
        shown.format = box->textFormat();
        for (QAbstractButton *b : box->buttons())
            shown.buttons << b->text();
        QTest::keyClick(box, key);
    });
    shown.answer = kit::showBox(kind, text, title);
    return shown;
}

} // namespace

TEST(Boxes, RealBoxesShowPlainTextAndStartOnTheirDefault)
{
    Shown noYes = answerWithKey(BoxKind::NoYes, "Excluir <b>tudo</b> ?", "Confirmação", Qt::Key_Return);
    EXPECT_FALSE(noYes.answer);
    EXPECT_EQ(noYes.text, QString("Excluir <b>tudo</b> ?"));
    EXPECT_EQ(noYes.format, Qt::PlainText);
    EXPECT_EQ(noYes.title, QString("Confirmação"));
    EXPECT_TRUE(noYes.buttons.contains("Sim") && noYes.buttons.contains("Não"));

    EXPECT_TRUE(answerWithKey(BoxKind::YesNo, "Continuar ?", "", Qt::Key_Return).answer);
    EXPECT_FALSE(answerWithKey(BoxKind::YesNo, "Continuar ?", "", Qt::Key_Escape).answer);
    Shown info = answerWithKey(BoxKind::Information, "Gravado", "", Qt::Key_Return);
    EXPECT_EQ(info.title, kit::defaultBoxTitle(BoxKind::Information));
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
        QDialog printDialog(&owner);
        printDialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&printDialog));
    }
    QTest::qWait(20);
    if (QApplication::activeWindow())
        QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QWidget *boxParent = nullptr;
    QTimer::singleShot(50, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        boxParent = box->parentWidget();
        QTest::keyClick(box, Qt::Key_Return);
    });
    kit::msgStop("Não foi possível imprimir o relatório.");
    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &owner; }, 5000);
    EXPECT_EQ(boxParent, &owner);
    EXPECT_EQ(QApplication::activeWindow(), &owner);
    EXPECT_EQ(QApplication::focusWidget(), field) << "Escape and typing reach the dialog again";
}
