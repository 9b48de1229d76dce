// TI: the destination dialog of every report ("Escolha ?", template fTI). "Tela", "Impressora",
// "Arquivo Texto" and "PDF" disable the five buttons, run the report through RELATORIOS with that
// destination, the key and the parameters, and close the dialog when the report returns;
// "Escolhe Impressora" opens the printer dialog and leaves the destination dialog open. Closing
// the dialog without a destination runs nothing.
#pragma once

#include <QString>
#include <QVariantList>

namespace kit {
class Dialog;
}

namespace reports {

// Control ids of fTI.
enum TiId { idTela = 4189, idImpressora = 4190, idEscolheImpressora = 4191, idArquivoTexto = 4192, idPdf = 4193 };

void TI(const QString &key, const QVariantList &params = {});

void DISABLEBUTTONTI(kit::Dialog &dialog);

} // namespace reports
