// The test seam's scripted side. A test creates a Script, states in order the boxes it expects
// (kind, text, title and the answer), the names the next file dialogs return and the code to run
// inside each template dialog when it opens; then it runs the screen. A box or a dialog that was
// not expected, or one that differs from what was expected, fails the test (GoogleTest), and so
// does anything expected that never came by the time the Script ends. A dialog hook runs once the
// dialog is active and its start is over; it must end its dialog (a click on "Fechar", Escape,
// ...): one left open fails the test and is closed, and so does an exception (a missing id).
#pragma once

#include "platform/kit/seam.h"

#include <QRegularExpression>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

namespace kit::testing {

class Script : public kit::Seam {
  public:
    Script();
    ~Script() override;
    Script(const Script &) = delete;
    Script &operator=(const Script &) = delete;

    // An empty title expects the kit's own title for the kind.
    Script &box(BoxKind kind, const QString &text, const QString &title = QString(), bool answer = true);
    Script &info(const QString &text, const QString &title = QString())
    {
        return box(BoxKind::Information, text, title);
    }
    // A box whose text the pattern matches whole (a name made at run time in it).
    Script &boxMatching(BoxKind kind, const QRegularExpression &text, const QString &title = QString(),
                        bool answer = true);
    Script &fileName(const QString &name);
    Script &onDialog(const QString &templateName, std::function<void(Dialog &)> hook);

    // Everything expected has come (a test may check it before going on).
    bool done() const;

    std::optional<bool> answerBox(BoxKind kind, const QString &text, const QString &title) override;
    std::optional<QString> answerFileDialog(FileDialogKind kind, const QString &mask, const QString &title,
                                            const QString &folder) override;
    void dialogShown(Dialog &dialog) override;

  private:
    struct Box {
        BoxKind kind;
        QString text;
        QString title;
        bool answer;
        std::optional<QRegularExpression> pattern; // instead of text
    };
    struct Hook {
        QString name;
        std::function<void(Dialog &)> run;
    };
    std::deque<Box> boxes_;
    std::deque<QString> files_;
    std::deque<Hook> hooks_;
    Seam *previous_;
};

QString boxKindName(BoxKind kind);

} // namespace kit::testing
