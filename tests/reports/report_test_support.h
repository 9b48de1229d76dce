// What the report-layer tests share: a kit seam that answers boxes and file dialogs and records
// them, a small report run through the layer in the system's call order, and a scratch working
// folder.
#pragma once

#include "core/settings/settings.h"
#include "platform/kit/seam.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <deque>
#include <functional>

namespace reports_test {

struct ShownBox {
    kit::BoxKind kind;
    QString text;
    QString title;
};

class RecordingSeam : public kit::Seam {
  public:
    RecordingSeam() { kit::installSeam(this); }
    ~RecordingSeam() override { kit::installSeam(nullptr); }

    std::deque<bool> answers;      // next box answers; "Sim" when none is left
    std::deque<QString> fileNames; // next file dialog results; cancelled when none is left
    QList<ShownBox> boxes;

    std::optional<bool> answerBox(kit::BoxKind kind, const QString &text, const QString &title) override;
    std::optional<QString> answerFileDialog(kit::FileDialogKind, const QString &, const QString &,
                                            const QString &) override;
    std::function<void(kit::Dialog &)> onDialog; // drives a template dialog once it is shown
    void dialogShown(kit::Dialog &dialog) override;
};

// Runs the working folder of a test in a fresh temporary folder and puts the old one back.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

  private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// The QApplication every widget test needs (offscreen in the test runs).
void ensureApp();

// Settings of the test firm: text print mode, header lines and masks.
core::Settings testSettings();

// A report of `rows` data lines "Item nnn ..." through the layer, as a report procedure does it.
bool runTestReport(const core::Settings &settings, const QString &destination, int rows);

QByteArray readFile(const QString &path);

} // namespace reports_test
