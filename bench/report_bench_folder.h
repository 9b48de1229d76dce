// The data folder of the report benchmarks: a temporary working folder with every table made by
// the program (CRIA_ARQUIVOS), all closed, and a seam that answers every box with Yes and every
// file dialog with nextFile. Made after the QApplication; when it is destroyed the tables are
// closed, the seam is taken out and the folder goes.
#pragma once

#include "core/settings/settings.h"
#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "platform/kit/seam.h"

#include <QDir>
#include <QTemporaryDir>

class BenchSeam : public kit::Seam {
  public:
    QString nextFile;
    std::optional<bool> answerBox(kit::BoxKind, const QString &, const QString &) override { return true; }
    std::optional<QString> answerFileDialog(kit::FileDialogKind, const QString &, const QString &,
                                            const QString &) override
    {
        return nextFile;
    }
    void dialogShown(kit::Dialog &) override {}
};

struct ReportBenchFolder {
    QTemporaryDir dir;
    BenchSeam seam;

    ReportBenchFolder()
    {
        QDir::setCurrent(dir.path());
        kit::installSeam(&seam);
        core::amb().AMB_NOMEE = QStringLiteral("Comércio Bench Ltda");
        core::CRIA_ARQUIVOS([](const QString &) {});
        core::engine().closeAll();
    }
    ~ReportBenchFolder()
    {
        kit::installSeam(nullptr);
        core::engine().closeAll();
    }
    ReportBenchFolder(const ReportBenchFolder &) = delete;
    ReportBenchFolder &operator=(const ReportBenchFolder &) = delete;
};
