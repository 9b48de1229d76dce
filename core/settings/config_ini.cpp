/*
 * Reads and writes config.ini and maps its keys onto the settings record. kDefaults is the file
 * CRIAINI writes on a first start, and kMembers pairs each record member with its section and key,
 * both for reading and for matching member names. assign is the one place a key's text becomes a
 * member: texts as read, numbers clamped. IniChange gathers keys in an IniFile loaded when it is
 * built and assigns the matched members before any write. It then either commits a whole new file
 * at once, or stages a new file and a copy of the old one for place and putBack.
 */
#include "core/settings/config_ini.h"

#include "platform/dbf/whole_file.h"
#include "platform/text/ini.h"
#include "platform/text/values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <variant>

namespace core {

namespace {

std::filesystem::path fsPath(const QString &path)
{
    // QFile::encodeName gives the same bytes Qt itself uses for the file name, so names with
    // accents reach the filesystem unchanged.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The file as CRIAINI writes it, key by key in this order.
struct DefaultKey {
    const char16_t *section;
    const char16_t *key;
    const char16_t *value;
};
// CRIAINI writes these keys in this order. The data folder and both image paths start empty.
const DefaultKey kDefaults[] = {
    {u"DADOS", u"PATH", u""},
    {u"TI", u"TG", u"G"},
    {u"TI", u"PORTA", u"LPT1"},
    {u"TI", u"IMPRIMIRI", u"N"},
    {u"TI", u"PATHIMAGEM", u""},
    {u"TI", u"LIMAGEM", u"16"},
    {u"TI", u"AIMAGEM", u"3"},
    {u"TI", u"MargemS", u"0"},
    {u"TI", u"MargemE", u"1.2"},
    {u"MMC", u"CODBAR", u"N"},
    {u"MMC", u"RELMOVQ", u"N"},
    {u"MMC", u"MMCGPVM", u"N"},
    {u"CONFIGPED", u"OBSPED", u"S"},
    {u"CONFIGPED", u"FOCOCODBARPED", u"N"},
    {u"CONFIGPED", u"CODBARGDIRETOPED", u"N"},
    {u"CONFIGPED", u"TOTQUANTPED", u"N"},
    {u"CONFIGPDC", u"OBSPDC", u"S"},
    {u"CONFIGPDC", u"FOCOCODBARPDC", u"N"},
    {u"CONFIGPDC", u"CODBARGDIRETOPDC", u"N"},
    {u"CONFIGPDC", u"TOTQUANTPDC", u"N"},
    {u"PRINCIPAL", u"LD", u"D"},
    {u"PRINCIPAL", u"PATHIMAGEM", u""},
    {u"PRINCIPAL", u"LIMAGEM", u"200"},
    {u"PRINCIPAL", u"AIMAGEM", u"200"},
    {u"PRINCIPAL", u"MSPRI", u"100"},
    {u"PRINCIPAL", u"MEPRI", u"100"},
    {u"CONFIGF12", u"F12Margem", u"S"},
    {u"CONFIGF12", u"F12PCusto", u"S"},
    {u"CONFIGF12", u"F12Refer", u"S"},
    {u"CONFIGF12", u"F12Quant", u"S"},
    {u"CONFIGF12", u"F12CampoPadrao", u"Desc"},
    {u"INICIALIZACAO", u"MOSTRARNVERSAO", u"N"},
};

// The members that come from config.ini, with the keys they are read from. A number is held to
// the range its settings dialog's mask can show, so a hand-edited file cannot hand the screens and
// reports a size or a position they would overflow on.
struct Number {
    double Settings::*member;
    // The upper bound of the clamp; the lower bound is always 0.
    double high; // from 0
};
using Member = std::variant<QString Settings::*, Number>;
struct IniMember {
    const char *name;
    const char16_t *section;
    const char16_t *key;
    // Either a text member, assigned as read, or a Number, clamped.
    Member member;
};
constexpr double kCentimetres = 999.99; // "@E 999.99"
constexpr double kMargin = 9.99;        // "@E 9.99"
constexpr double kTopLines = 9;         // "@E 9"
constexpr double kPixels = 99999;       // "@E 99999"
// GRAVARINI and IniChange::set match these names in any letter case. The sections and keys are the
// ones readConfigIni reads.
const IniMember kMembers[] = {
    {"AMB_CPATH", u"DADOS", u"PATH", &Settings::AMB_CPATH},
    {"AMB_TG", u"TI", u"TG", &Settings::AMB_TG},
    {"AMB_PORTA", u"TI", u"PORTA", &Settings::AMB_PORTA},
    {"AMB_IMPRIMIRI", u"TI", u"IMPRIMIRI", &Settings::AMB_IMPRIMIRI},
    {"AMB_PATHIMAGEM", u"TI", u"PATHIMAGEM", &Settings::AMB_PATHIMAGEM},
    {"AMB_LIMAGEM", u"TI", u"LIMAGEM", Number{&Settings::AMB_LIMAGEM, kCentimetres}},
    {"AMB_AIMAGEM", u"TI", u"AIMAGEM", Number{&Settings::AMB_AIMAGEM, kCentimetres}},
    {"AMB_MARGEME", u"TI", u"MARGEME", Number{&Settings::AMB_MARGEME, kMargin}},
    {"AMB_MARGEMS", u"TI", u"MARGEMS", Number{&Settings::AMB_MARGEMS, kTopLines}},
    {"AMB_MMCCODBAR", u"MMC", u"CODBAR", &Settings::AMB_MMCCODBAR},
    {"AMB_RELMOVQ", u"MMC", u"RELMOVQ", &Settings::AMB_RELMOVQ},
    {"AMB_MMCGPVM", u"MMC", u"MMCGPVM", &Settings::AMB_MMCGPVM},
    {"AMB_OBSPDC", u"CONFIGPDC", u"OBSPDC", &Settings::AMB_OBSPDC},
    {"AMB_FOCOCODBARPDC", u"CONFIGPDC", u"FOCOCODBARPDC", &Settings::AMB_FOCOCODBARPDC},
    {"AMB_CODBARGDIRETOPDC", u"CONFIGPDC", u"CodBarGDiretoPDC", &Settings::AMB_CODBARGDIRETOPDC},
    {"AMB_TOTQUANTPDC", u"CONFIGPDC", u"TotQuantPDC", &Settings::AMB_TOTQUANTPDC},
    {"AMB_LD", u"PRINCIPAL", u"LD", &Settings::AMB_LD},
    {"AMB_PRIPATHIMAGEM", u"PRINCIPAL", u"PATHIMAGEM", &Settings::AMB_PRIPATHIMAGEM},
    {"AMB_PRILIMAGEM", u"PRINCIPAL", u"LIMAGEM", Number{&Settings::AMB_PRILIMAGEM, kPixels}},
    {"AMB_PRIAIMAGEM", u"PRINCIPAL", u"AIMAGEM", Number{&Settings::AMB_PRIAIMAGEM, kPixels}},
    {"AMB_PRIMS", u"PRINCIPAL", u"MSPRI", Number{&Settings::AMB_PRIMS, kPixels}},
    {"AMB_PRIME", u"PRINCIPAL", u"MEPRI", Number{&Settings::AMB_PRIME, kPixels}},
    {"AMB_F12PCUSTO", u"CONFIGF12", u"F12PCUSTO", &Settings::AMB_F12PCUSTO},
    {"AMB_F12REFER", u"CONFIGF12", u"F12REFER", &Settings::AMB_F12REFER},
    {"AMB_F12QUANT", u"CONFIGF12", u"F12QUANT", &Settings::AMB_F12QUANT},
    {"AMB_F12MARGEM", u"CONFIGF12", u"F12MARGEM", &Settings::AMB_F12MARGEM},
    {"AMB_F12CAMPOPADRAO", u"CONFIGF12", u"F12CAMPOPADRAO", &Settings::AMB_F12CAMPOPADRAO},
    {"AMB_MOSTRARNVERSAO", u"INICIALIZACAO", u"MostrarNVersao", &Settings::AMB_MOSTRARNVERSAO},
};

void assign(Settings &s, const Member &member, const QString &text)
{
    if (auto *t = std::get_if<QString Settings::*>(&member)) {
        s.**t = text;
    } else {
        const Number &n = std::get<Number>(member);
        // A value of 1500 for AMB_LIMAGEM becomes 999.99 and a negative one becomes 0. An empty
        // text reads as 0.
        s.*n.member = std::clamp(text::val(text.toStdU16String()), 0.0, n.high);
    }
}

// config.ini written whole: its every byte on the disk, or the file as it was.
bool saveIni(const text::IniFile &ini, const QString &path)
{
    try {
        // Any dbf::Error from the write turns into false; other exceptions pass through.
        dbf::writeWholeFile(QFile::encodeName(path).toStdString(), ini.bytes());
        return true;
    } catch (const dbf::Error &) {
        return false;
    }
}

} // namespace

QString configIniPath()
{
    // A folder copied from Windows may hold "Config.INI" or any other spelling.
    const QDir here = QDir::current();
    // The exact lower-case name is taken first, so a folder that holds both "config.ini" and
    // "Config.INI" uses the former.
    const QStringList found = here.entryList({QStringLiteral("config.ini")}, QDir::Files | QDir::CaseSensitive);
    if (!found.isEmpty())
        return here.filePath(found.first());
    // Otherwise the first listed file whose name matches in any case is used.
    for (const QString &name : here.entryList(QDir::Files))
        if (name.compare(QLatin1String("config.ini"), Qt::CaseInsensitive) == 0)
            return here.filePath(name);
    // With no match the lower-case name is returned, and that is where CRIAINI creates the file.
    return here.filePath(QStringLiteral("config.ini"));
}

void CRIAINI()
{
    const QString path = configIniPath();
    // An existing file is left as it is, even when it lacks keys.
    if (QFileInfo::exists(path))
        return;
    text::IniFile ini;
    for (const DefaultKey &d : kDefaults)
        ini.set(d.section, d.key, d.value);
    // A failed write is not reported.
    static_cast<void>(saveIni(ini, path));
}

void readConfigIni(Settings &s)
{
    text::IniFile ini;
    ini.load(fsPath(configIniPath()));
    // The load's result is not checked: every member is assigned from whatever get returns.
    for (const IniMember &m : kMembers)
        assign(s, m.member, QString::fromStdU16String(ini.get(m.section, m.key)));
    // "  2048 " gives 2048 MB and "0" is raised to 1. A blank key keeps 512.
    const std::u16string limit = text::ltrim(text::rtrim(ini.get(u"RESTAURACAO", u"LIMITEMB")));
    s.restoreEntryLimitMb =
        limit.empty() ? kRestoreEntryLimitMb : std::clamp(text::val(limit), 1.0, kRestoreEntryLimitMaxMb);
}

bool GRAVARINI(const QString &section, const QString &key, const QString &value, const QString &member)
{
    IniChange change;
    change.set(section, key, value, member);
    // save returns an error or nothing, so an empty optional means the file was written and
    // GRAVARINI answers true.
    return !change.save();
}

IniChange::IniChange() : path_(configIniPath())
{
    // A file that exists but cannot be read is left alone: saving would replace every other
    // setting of the workstation with these keys.
    existed_ = QFileInfo::exists(path_);
    // A missing file counts as readable, because saving then creates it from these keys alone.
    readable_ = ini_.load(fsPath(path_)) || !existed_;
}

void IniChange::set(const QString &section, const QString &key, const QString &value, const QString &member)
{
    const QString trimmed = QString::fromStdU16String(text::ltrim(text::rtrim(value.toStdU16String())));
    // A key the IniFile refuses is only flagged here. The refusal is thrown when the change is
    // saved or prepared, after the members have been assigned.
    if (!ini_.set(section.toStdU16String(), key.toStdU16String(), trimmed.toStdU16String()))
        badKey_ = true;
    // A member name that matches no row assigns nothing, but the key still goes into the file.
    for (size_t i = 0; i < std::size(kMembers); ++i)
        if (member.compare(QLatin1String(kMembers[i].name), Qt::CaseInsensitive) == 0)
            members_.push_back({i, trimmed});
}

void IniChange::assignMembers()
{
    // Members are assigned before the file is checked or written, which is why they change even
    // when the write fails. Clearing the list keeps a later save or prepare from assigning them
    // again.
    for (const auto &[member, text] : members_)
        assign(amb(), kMembers[member].member, text);
    members_.clear();
}

void IniChange::refuseUnwritable() const
{
    const std::string target = QFile::encodeName(path_).toStdString();
    // An unreadable file is checked before a bad key, so its message wins when both hold.
    if (!readable_)
        throw dbf::Error(target, "config.ini cannot be read: not overwritten", dbf::ErrorKind::AccessDenied);
    if (badKey_)
        throw dbf::Error(target, "a key that cannot stand in an INI file");
}

void IniChange::prepare()
{
    assignMembers();
    refuseUnwritable();
    const std::string target = QFile::encodeName(path_).toStdString();
    new_ = std::make_unique<dbf::WholeFileWriter>(target);
    new_->write(ini_.bytes());
    // finish completes the new file beside config.ini without replacing it; only the commit in
    // place() puts it in.
    new_->finish();
    if (existed_) {
        // The copy is taken from the bytes on disk, not from ini_, so putBack restores the file
        // exactly as it was.
        QFile current(path_);
        if (!current.open(QIODevice::ReadOnly))
            throw dbf::Error(target, "config.ini cannot be read: not overwritten", dbf::ErrorKind::AccessDenied);
        old_ = std::make_unique<dbf::WholeFileWriter>(target);
        old_->write(current.readAll().toStdString());
        old_->finish();
    }
}

void IniChange::place()
{
    // place also works without a prepare beforehand; any failure of prepare is then thrown from
    // here.
    if (!new_)
        prepare();
    new_->commit();
}

void IniChange::putBack()
{
    if (old_)
        old_->commit();
    else
        QFile::remove(path_);
}

std::optional<dbf::Error> IniChange::save()
{
    assignMembers();
    try {
        refuseUnwritable();
        // Unlike prepare, no copy of the old file is kept: the new bytes are committed at once.
        new_ = std::make_unique<dbf::WholeFileWriter>(QFile::encodeName(path_).toStdString());
        new_->write(ini_.bytes());
        new_->commit();
        return std::nullopt;
    } catch (const dbf::Error &e) {
        // Errors are returned, not thrown, and the members assigned above stay assigned.
        return e;
    }
}

} // namespace core
