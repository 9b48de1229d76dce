#include "reports/layer/destination_dialog.h"

#include "core/startup/screen_fonts.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/printer/printer_choice.h"
#include "reports/keys/dispatcher.h"

#include <QAbstractButton>
#include <QApplication>

namespace reports {

namespace {

struct TiButton {
    int id;
    const char16_t *caption;
    const char *bitmap;          // empty: the button shows no bitmap
    const char16_t *destination; // nullptr: the printer dialog
};

constexpr TiButton kButtons[] = {
    {idTela, u"     Tela", "bmpTela", u"T"},
    {idImpressora, u"     Impressora", "bmpImprimir", u"I"},
    {idEscolheImpressora, u"     Escolhe Impressora", "bmpImprimir", nullptr},
    {idArquivoTexto, u"     Arquivo Texto", "", u"X"},
    {idPdf, u"     PDF", "bmpPDF", u"P"},
};

} // namespace

void DISABLEBUTTONTI(kit::Dialog &dialog)
{
    for (const TiButton &b : kButtons)
        dialog.button(b.id).setEnabled(false);
}

void TI(const QString &key, const QVariantList &params)
{
    kit::Dialog dialog(QStringLiteral("fTI"), QApplication::activeWindow());
    dialog.setTitle(QStringLiteral("Escolha ?"));
    dialog.setFont(core::OFONTEPADRAO());
    for (const TiButton &b : kButtons) {
        kit::Button &button = dialog.button(b.id);
        button.setCaption(QString::fromUtf16(b.caption));
        if (*b.bitmap)
            button.setBitmap(QString::fromLatin1(b.bitmap));
        if (!b.destination) {
            button.onClick([&dialog] {
                QString problem;
                if (!kit::choosePrinter(&dialog, kit::PageChoice::AllowRange, &problem) && !problem.isEmpty())
                    kit::msgStop(QStringLiteral("Não foi possível escolher a impressora.\n") + problem);
            });
            continue;
        }
        const QString destination = QString::fromUtf16(b.destination);
        button.onClick([&dialog, destination, key, params] {
            DISABLEBUTTONTI(dialog);
            RELATORIOS(destination, key, params);
            dialog.end();
        });
    }
    dialog.onInit([&dialog] { dialog.button(idTela).widget()->setFocus(); });
    dialog.run();
}

} // namespace reports
