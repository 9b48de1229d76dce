#include "core/settings/config_ini.h"

#include "platform/text/ini.h"
#include "platform/text/values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <variant>

namespace core {

namespace {

std::u16string u16(const QString &s)
{
    return std::u16string(reinterpret_cast<const char16_t *>(s.utf16()), static_cast<size_t>(s.size()));
}

QString qstr(const std::u16string &s)
{
    return QString(reinterpret_cast<const QChar *>(s.data()), static_cast<qsizetype>(s.size()));
}

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The file as CRIAINI writes it, key by key in this order.
struct DefaultKey {
    const char *section;
    const char *key;
    const char *value;
};
const DefaultKey kDefaults[] = {
    {"DADOS", "PATH", ""},
    {"TI", "TG", "G"},
    {"TI", "PORTA", "LPT1"},
    {"TI", "IMPRIMIRI", "N"},
    {"TI", "PATHIMAGEM", ""},
    {"TI", "LIMAGEM", "16"},
    {"TI", "AIMAGEM", "3"},
    {"TI", "MargemS", "0"},
    {"TI", "MargemE", "1.2"},
    {"MMC", "CODBAR", "N"},
    {"MMC", "RELMOVQ", "N"},
    {"MMC", "MMCGPVM", "N"},
    {"CONFIGPED", "OBSPED", "S"},
    {"CONFIGPED", "FOCOCODBARPED", "N"},
    {"CONFIGPED", "CODBARGDIRETOPED", "N"},
    {"CONFIGPED", "TOTQUANTPED", "N"},
    {"CONFIGPDC", "OBSPDC", "S"},
    {"CONFIGPDC", "FOCOCODBARPDC", "N"},
    {"CONFIGPDC", "CODBARGDIRETOPDC", "N"},
    {"CONFIGPDC", "TOTQUANTPDC", "N"},
    {"PRINCIPAL", "LD", "D"},
    {"PRINCIPAL", "PATHIMAGEM", ""},
    {"PRINCIPAL", "LIMAGEM", "200"},
    {"PRINCIPAL", "AIMAGEM", "200"},
    {"PRINCIPAL", "MSPRI", "100"},
    {"PRINCIPAL", "MEPRI", "100"},
    {"CONFIGF12", "F12Margem", "S"},
    {"CONFIGF12", "F12PCusto", "S"},
    {"CONFIGF12", "F12Refer", "S"},
    {"CONFIGF12", "F12Quant", "S"},
    {"CONFIGF12", "F12CampoPadrao", "Desc"},
    {"INICIALIZACAO", "MOSTRARNVERSAO", "N"},
};

// The members that come from config.ini, with the keys they are read from. A number is held to
// the range its settings dialog's mask can show, so a hand-edited file cannot hand the screens and
// reports a size or a position they would overflow on.
struct Number {
    double Settings::*member;
    double high;   // from 0
};
using Member = std::variant<QString Settings::*, Number>;
struct IniMember {
    const char *name;
    const char *section;
    const char *key;
    Member member;
};
constexpr double kCentimetres = 999.99;   // "@E 999.99"
constexpr double kMargin = 9.99;          // "@E 9.99"
constexpr double kTopLines = 9;           // "@E 9"
constexpr double kPixels = 99999;         // "@E 99999"
const IniMember kMembers[] = {
    {"AMB_CPATH", "DADOS", "PATH", &Settings::AMB_CPATH},
    {"AMB_TG", "TI", "TG", &Settings::AMB_TG},
    {"AMB_PORTA", "TI", "PORTA", &Settings::AMB_PORTA},
    {"AMB_IMPRIMIRI", "TI", "IMPRIMIRI", &Settings::AMB_IMPRIMIRI},
    {"AMB_PATHIMAGEM", "TI", "PATHIMAGEM", &Settings::AMB_PATHIMAGEM},
    {"AMB_LIMAGEM", "TI", "LIMAGEM", Number{&Settings::AMB_LIMAGEM, kCentimetres}},
    {"AMB_AIMAGEM", "TI", "AIMAGEM", Number{&Settings::AMB_AIMAGEM, kCentimetres}},
    {"AMB_MARGEME", "TI", "MARGEME", Number{&Settings::AMB_MARGEME, kMargin}},
    {"AMB_MARGEMS", "TI", "MARGEMS", Number{&Settings::AMB_MARGEMS, kTopLines}},
    {"AMB_MMCCODBAR", "MMC", "CODBAR", &Settings::AMB_MMCCODBAR},
    {"AMB_RELMOVQ", "MMC", "RELMOVQ", &Settings::AMB_RELMOVQ},
    {"AMB_MMCGPVM", "MMC", "MMCGPVM", &Settings::AMB_MMCGPVM},
    {"AMB_OBSPDC", "CONFIGPDC", "OBSPDC", &Settings::AMB_OBSPDC},
    {"AMB_FOCOCODBARPDC", "CONFIGPDC", "FOCOCODBARPDC", &Settings::AMB_FOCOCODBARPDC},
    {"AMB_CODBARGDIRETOPDC", "CONFIGPDC", "CodBarGDiretoPDC", &Settings::AMB_CODBARGDIRETOPDC},
    {"AMB_TOTQUANTPDC", "CONFIGPDC", "TotQuantPDC", &Settings::AMB_TOTQUANTPDC},
    {"AMB_LD", "PRINCIPAL", "LD", &Settings::AMB_LD},
    {"AMB_PRIPATHIMAGEM", "PRINCIPAL", "PATHIMAGEM", &Settings::AMB_PRIPATHIMAGEM},
    {"AMB_PRILIMAGEM", "PRINCIPAL", "LIMAGEM", Number{&Settings::AMB_PRILIMAGEM, kPixels}},
    {"AMB_PRIAIMAGEM", "PRINCIPAL", "AIMAGEM", Number{&Settings::AMB_PRIAIMAGEM, kPixels}},
    {"AMB_PRIMS", "PRINCIPAL", "MSPRI", Number{&Settings::AMB_PRIMS, kPixels}},
    {"AMB_PRIME", "PRINCIPAL", "MEPRI", Number{&Settings::AMB_PRIME, kPixels}},
    {"AMB_F12PCUSTO", "CONFIGF12", "F12PCUSTO", &Settings::AMB_F12PCUSTO},
    {"AMB_F12REFER", "CONFIGF12", "F12REFER", &Settings::AMB_F12REFER},
    {"AMB_F12QUANT", "CONFIGF12", "F12QUANT", &Settings::AMB_F12QUANT},
    {"AMB_F12MARGEM", "CONFIGF12", "F12MARGEM", &Settings::AMB_F12MARGEM},
    {"AMB_F12CAMPOPADRAO", "CONFIGF12", "F12CAMPOPADRAO", &Settings::AMB_F12CAMPOPADRAO},
    {"AMB_MOSTRARNVERSAO", "INICIALIZACAO", "MostrarNVersao", &Settings::AMB_MOSTRARNVERSAO},
};

void assign(Settings &s, const Member &member, const QString &text)
{
    if (auto *t = std::get_if<QString Settings::*>(&member)) {
        s.**t = text;
    } else {
        const Number &n = std::get<Number>(member);
        s.*n.member = std::clamp(text::val(u16(text)), 0.0, n.high);
    }
}

} // namespace

QString configIniPath()
{
    // A folder copied from Windows may hold "Config.INI" or any other spelling.
    const QDir here = QDir::current();
    const QStringList found = here.entryList({QStringLiteral("config.ini")},
                                             QDir::Files | QDir::CaseSensitive);
    if (!found.isEmpty())
        return here.filePath(found.first());
    for (const QString &name : here.entryList(QDir::Files))
        if (name.compare(QLatin1String("config.ini"), Qt::CaseInsensitive) == 0)
            return here.filePath(name);
    return here.filePath(QStringLiteral("config.ini"));
}

void CRIAINI()
{
    const QString path = configIniPath();
    if (QFileInfo::exists(path))
        return;
    text::IniFile ini;
    for (const DefaultKey &d : kDefaults)
        ini.set(u16(QLatin1String(d.section)), u16(QLatin1String(d.key)),
                u16(QLatin1String(d.value)));
    ini.save(fsPath(path));
}

void readConfigIni(Settings &s)
{
    text::IniFile ini;
    ini.load(fsPath(configIniPath()));
    for (const IniMember &m : kMembers)
        assign(s, m.member,
               qstr(ini.get(u16(QLatin1String(m.section)), u16(QLatin1String(m.key)))));
    const std::u16string limit = text::ltrim(text::rtrim(ini.get(u"RESTAURACAO", u"LIMITEMB")));
    s.restoreEntryLimitMb =
        limit.empty() ? kRestoreEntryLimitMb : std::clamp(text::val(limit), 1.0, kRestoreEntryLimitMaxMb);
}

bool GRAVARINI(const QString &section, const QString &key, const QString &value,
               const QString &member)
{
    const QString trimmed = qstr(text::ltrim(text::rtrim(u16(value))));
    const QString path = configIniPath();
    text::IniFile ini;
    // A file that exists but cannot be read is left alone: saving would replace every other
    // setting of the workstation with this one key.
    const bool readable = ini.load(fsPath(path)) || !QFileInfo::exists(path);
    const bool written = readable && ini.set(u16(section), u16(key), u16(trimmed)) && ini.save(fsPath(path));
    for (const IniMember &m : kMembers)
        if (member.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0)
            assign(amb(), m.member, trimmed);
    return written;
}

} // namespace core
