#include "core/errors/error_dialog.h"

#include "platform/kit/boxes.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QUrl>

namespace core {

ErrorButtonLayout errorButtonLayout(bool canRetry, bool canDefault)
{
    const int k = 1 + (canRetry ? 1 : 0) + (canDefault ? 1 : 0);
    ErrorButtonLayout l;
    l.retry = canRetry;
    l.retryColumn = k == 2 ? 132 : 43;
    l.quitIsDefault = k != 2;
    l.quitColumn = l.quitIsDefault ? 96 : 65;
    l.defaultButton = canDefault;
    l.defaultColumn = k == 3 ? 148 : 128;
    return l;
}

namespace {

// Dialog units: a quarter of the average character width, an eighth of the line height.
struct Units {
    double x, y;
    explicit Units(const QFontMetrics &fm) : x(fm.averageCharWidth() / 4.0), y(fm.height() / 8.0) {}
    QRect rect(int row, int col, int w, int h) const
    {
        return QRect(int(col * x), int(row * y), int(w * x), int(h * y));
    }
};

class ErrorDialog : public QDialog {
  public:
    ErrorDialog(const ErrorRecord &error, const QString &message, const QStringList &stack, const QString &logPath,
                const ErrorSendBoxes &boxes)
        : logPath_(logPath), boxes_(boxes)
    {
        setWindowTitle(QStringLiteral("Tavrelo (Qt) - Erro"));
        setModal(true);
        const Units u(fontMetrics());
        resize(int(450 * u.x / 1.6), int(350 * u.y / 1.6));
        setMinimumSize(int(230 * u.x), int(178 * u.y));

        auto *description = new QLabel(QStringLiteral("   Error description: ") + message, this);
        description->setTextFormat(Qt::PlainText);
        description->setWordWrap(true);
        description->setGeometry(QRect(QPoint(int(52 * u.x), int(3 * u.y)), QPoint(int(168 * u.x), int(25 * u.y))));
        description->setObjectName(QStringLiteral("errorDescription"));

        auto *stackLabel = new QLabel(QStringLiteral("Stack List"), this);
        stackLabel->setGeometry(u.rect(24, 6, 80, 8));
        auto *list = new QListWidget(this);
        list->setObjectName(QStringLiteral("stackList"));
        list->addItems(stack);
        if (list->count())
            list->setCurrentRow(0);
        list->setGeometry(u.rect(33, 3, 220, 136));

        const ErrorButtonLayout l = errorButtonLayout(error.canRetry, error.canDefault);
        const int row = 161;
        auto button = [&](const QString &text, int col, const char *name) {
            auto *b = new QPushButton(text, this);
            b->setObjectName(QLatin1String(name));
            b->setGeometry(u.rect(row, col, 30, 11));
            return b;
        };
        if (l.retry)
            connect(button(QStringLiteral("&Retry"), l.retryColumn, "retry"), &QPushButton::clicked, this, [this] {
                answer_ = ErrorAnswer::Retry;
                accept();
            });
        QPushButton *quit = button(QStringLiteral("&Quit"), l.quitColumn, "quit");
        connect(quit, &QPushButton::clicked, this, [this] { reject(); });
        quit->setDefault(l.quitIsDefault);
        quit->setAutoDefault(l.quitIsDefault);
        if (l.defaultButton)
            connect(button(QStringLiteral("&Default"), l.defaultColumn, "default"), &QPushButton::clicked, this,
                    [this] {
                        answer_ = ErrorAnswer::Default;
                        accept();
                    });

        auto *see = new QPushButton(QStringLiteral("See Error.log file"), this);
        see->setObjectName(QStringLiteral("seeLog"));
        see->setGeometry(u.rect(21, 175, 46, 10));
        connect(see, &QPushButton::clicked, this, [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(logPath_)); });
    }

    std::optional<ErrorAnswer> answer() const { return answer_; }

  protected:
    void paintEvent(QPaintEvent *event) override
    {
        QDialog::paintEvent(event);
        QPainter p(this);
        const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
        p.drawPixmap(6, 6, icon.pixmap(32, 32));
        if (!asked_) {
            asked_ = true;
            QTimer::singleShot(0, this, [this] { ENVIARLOGDEERRO(logPath_, boxes_, implementationSettings()); });
        }
    }

  private:
    QString logPath_;
    ErrorSendBoxes boxes_;
    std::optional<ErrorAnswer> answer_;
    bool asked_ = false;
};

} // namespace

QtErrorUi::QtErrorUi()
{
    // The kit's boxes: plain text, and answerable through its test seam.
    boxes_.askYesDefaultYes = [](const QString &title, const QString &text) { return kit::msgYesNo(text, title); };
    boxes_.information = [](const QString &title, const QString &text) { kit::msgInfo(text, title); };
}

std::optional<ErrorAnswer> QtErrorUi::showErrorDialog(const ErrorRecord &error, const QString &message,
                                                      const QStringList &stackLines, const QString &logPath)
{
    ErrorDialog dialog(error, message, stackLines, logPath, boxes_);
    dialog.exec();
    return dialog.answer();
}

} // namespace core
