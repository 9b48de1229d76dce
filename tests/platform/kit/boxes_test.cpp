#include "platform/kit/boxes.h"
#include "platform/kit/files.h"
#include "platform/kit/testing/script.h"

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
