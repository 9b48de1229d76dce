#include "core/startup/main_screen.h"

#include "core/settings/settings.h"
#include "core/startup/screen_fonts.h"

#include <QLabel>
#include <QPixmap>

namespace core {

namespace {

constexpr int kRowPixels = 15;
constexpr int kTopPixels = 2;
constexpr int kColumnPixels = 6;
constexpr int kLabelHeight = 150;

struct FirmLine {
    int row;
    int width;
    const char16_t *caption;
    QString Settings::*value;
};

const FirmLine kFirmLines[] = {
    {6, 780, u"", &Settings::AMB_NOMEE},           {11, 700, u"Endereço:", &Settings::AMB_ENDERE},
    {13, 700, u"Bairro:", &Settings::AMB_BAIRROE}, {15, 700, u"Telefone:", &Settings::AMB_FONEE},
    {17, 700, u"Email:", &Settings::AMB_EMAILE},   {19, 700, u"Home Page:", &Settings::AMB_HOMEPE},
};

void drawFirmData(QWidget *screen)
{
    for (const FirmLine &line : kFirmLines) {
        auto *label = new QLabel(QString::fromUtf16(line.caption) + amb().*line.value, screen);
        label->setObjectName(QStringLiteral("firmLine%1").arg(line.row));
        label->setTextFormat(Qt::PlainText);
        label->setFont(OFONTETITULO());
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(p);
        label->setGeometry(1 * kColumnPixels, line.row * kRowPixels + kTopPixels, line.width, kLabelHeight);
        label->show();
    }
}

void drawLogo(QWidget *screen)
{
    const Settings &s = amb();
    auto *image = new QLabel(screen);
    image->setObjectName(QStringLiteral("logo"));
    image->setFrameStyle(QFrame::Box | QFrame::Plain);
    image->setLineWidth(1);
    image->setScaledContents(true);
    image->setGeometry(int(s.AMB_PRIME), int(s.AMB_PRIMS), int(s.AMB_PRILIMAGEM), int(s.AMB_PRIAIMAGEM));
    const QPixmap picture(s.AMB_PRIPATHIMAGEM.trimmed());
    if (!picture.isNull())
        image->setPixmap(picture);
    image->show();
}

} // namespace

void drawMainScreen(QWidget *screen)
{
    const QString &ld = amb().AMB_LD;
    if (ld.startsWith(u'D'))
        drawFirmData(screen);
    else if (ld.startsWith(u'L'))
        drawLogo(screen);
}

} // namespace core
