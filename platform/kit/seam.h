// The kit's seam for tests. Every message box, file dialog and template dialog asks the installed
// seam first; with none installed (the program) they are shown to the user. A test installs one
// (kit::testing::Script) to answer boxes, name files and drive dialogs without a person.
#pragma once

#include <QString>
#include <optional>

namespace kit {

class Dialog;

enum class BoxKind { Information, Alert, Stop, YesNo, NoYes };
enum class FileDialogKind { Open, Save };

class Seam {
  public:
    virtual ~Seam() = default;
    // The answer of a box about to be shown (true = Yes; ignored for boxes without a choice), or
    // nothing to show it.
    virtual std::optional<bool> answerBox(BoxKind kind, const QString &text, const QString &title) = 0;
    // The file name a file dialog returns (empty = cancelled), or nothing to show it.
    virtual std::optional<QString> answerFileDialog(FileDialogKind kind, const QString &mask, const QString &title,
                                                    const QString &folder) = 0;
    // Called once a modal template dialog is shown and its initial handler has run, from inside
    // its own event loop: a test drives it here and must end it before returning.
    virtual void dialogShown(Dialog &dialog) = 0;
};

// The seam in force, or nullptr. Installing replaces the previous one; nullptr removes it.
Seam *seam();
void installSeam(Seam *seam);

} // namespace kit
