// What the user reads when a report file (a text export, REL.TXT, pdftemp.txt, a PDF) could not be
// made or written: the file's name and the reason in Portuguese ("Falha ao gravar o arquivo
// /home/ana/pdf/relatorio.pdf: Não há espaço no disco para gravar o arquivo").
#pragma once

#include "platform/dbf/error.h"

#include <QString>

namespace reports {

QString fileCreateFailure(const QString &fileName, const dbf::Error &error);
QString fileWriteFailure(const QString &fileName, const dbf::Error &error);

} // namespace reports
