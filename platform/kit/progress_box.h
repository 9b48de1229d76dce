// The progress box of long work that runs in its caller's own loop. The table engine is used from
// the GUI thread only, so long work stays on it and tells the box how far it has come with
// step(count), as often as it likes: a step costs a look at the clock.
//
// Short work shows nothing: the box appears once the work has run for half a second. It is a
// small modal window in the style of the text preview's "Gerando Previsão..." box: the icon, the
// text, the count line ("Página 12"), a button "Aguarde..." that does nothing, the wait cursor.
// From then on, at most every tenth of a second, a step shows the count and lets the application
// handle what is pending: every window repaints, the message bar's clock goes on. Input to any
// other window is refused while the modal box stands (Qt drops it), so no handler of another
// screen runs in the middle of the work; neither Escape nor the close box closes the box.
//
// finish() (or the destructor) takes the box away and gives the focus back. A message box or file
// dialog of the kit opened meanwhile puts the box aside (ProgressBox::Aside) until the next step.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace kit {

class ProgressDialog;

class ProgressBox {
  public:
    // Nothing shows yet. countText holds %1 where the count goes ("Página %1"); the icon is a
    // bitmap of the resources (resources.h), read only if the box shows.
    ProgressBox(const QString &text, const QString &countText, const QString &icon = {});
    // A box that shows only after showAfterMs whatever setTiming says: a wait for another program,
    // which tests time by that program.
    ProgressBox(const QString &text, const QString &countText, const QString &icon, int showAfterMs);
    // The box of chosen pages going to a printer one by one: "Imprimindo...", "Página n de pages".
    static ProgressBox printing(qsizetype pages);
    ~ProgressBox();
    ProgressBox(const ProgressBox &) = delete;
    ProgressBox &operator=(const ProgressBox &) = delete;

    // The work has come this far.
    void step(qint64 count)
    {
        count_ = count;
        if (clock_.elapsed() >= due_)
            update();
    }
    // A new count line for the next steps ("Registros lidos: %1", then "Página %1").
    void setCountText(const QString &countText);
    void finish();

    bool isShown() const;
    QString text() const { return text_; }
    QString countLine() const; // the count line as the box shows it
    QWidget *window() const;   // the box while it is shown, else nullptr

    // While one lives, the shown box (if any) is hidden and the window it stood over takes the
    // focus again; the next step shows the box again.
    class Aside {
      public:
        Aside();
        ~Aside();
        Aside(const Aside &) = delete;
        Aside &operator=(const Aside &) = delete;
        // The window a hidden box stood over (the owner of a dialog shown meanwhile), or nullptr.
        QWidget *owner() const { return owner_; }

      private:
        QPointer<QWidget> owner_;
    };

    // Tests: when the box appears and how often it is updated (milliseconds; the program's are
    // 500 and 100), and a call after each update of a shown box, from inside the work.
    static void setTiming(int showAfterMs, int intervalMs);
    static void setObserver(std::function<void(ProgressBox &)> observer);

  private:
    void update();
    void show();
    void hide(); // the box goes; the window it stood over takes the focus again

    QString text_, countText_, icon_;
    int showAfterMs_;
    qint64 count_ = 0;
    qint64 due_ = 0;
    QElapsedTimer clock_;
    QPointer<ProgressDialog> dialog_;
    QPointer<QWidget> previousWindow_; // active before the box came up
    bool finished_ = false;
};

} // namespace kit
