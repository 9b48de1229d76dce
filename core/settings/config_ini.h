// config.ini, the workstation's settings file in the working folder (found in any letter case).
//   CRIAINI       writes the file with its defaults when none exists; an existing file is never
//                 changed.
//   readConfigIni fills the record's config.ini members. A missing key reads as an empty text and
//                 a numeric member then as 0 - never as the default CRIAINI would have written.
//                 Numbers are the value a text begins with, a point as decimal separator, held
//                 to the range of their dialog's mask (0 to 999.99 cm for the report logo, 9.99 cm
//                 and 9 lines for the margins, 99999 pixels for the main-screen logo).
//   GRAVARINI     trims the value, writes it under section/key and assigns the same text to the
//                 member of that name (any letter case; a numeric member takes the number the text
//                 begins with). The member changes even when the file cannot be written, so the
//                 change holds until the program ends; the result tells whether the file took it
//                 (an existing file that cannot be read is never overwritten).
//   IniChange     several keys saved as GRAVARINI saves one, the file taking all of them or
//                 none: set() gathers them; save() assigns each member, writes the file whole and
//                 returns its failure (a dbf::Error naming config.ini), or nothing. For a save
//                 that goes with another store's (a table's unit of work): prepare() assigns the
//                 members as save() does and writes the new
//                 file and a copy of the current one beside it, place() renames the new one over
//                 config.ini, and putBack() renames the copy back, which takes no more room on the
//                 disk. Each throws dbf::Error naming config.ini.
#pragma once

#include "core/settings/settings.h"
#include "platform/dbf/error.h"
#include "platform/dbf/whole_file.h"
#include "platform/text/ini.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace core {

QString configIniPath();

void CRIAINI();
void readConfigIni(Settings &s = amb());
bool GRAVARINI(const QString &section, const QString &key, const QString &value, const QString &member);

class IniChange {
  public:
    IniChange();
    void set(const QString &section, const QString &key, const QString &value, const QString &member);
    std::optional<dbf::Error> save();

    void prepare();
    void place();
    void putBack();

  private:
    void refuseUnwritable() const;
    void assignMembers();
    std::vector<std::pair<size_t, QString>> members_; // (config_ini.cpp's kMembers index, text)
    QString path_;
    text::IniFile ini_;
    bool readable_ = true;
    bool badKey_ = false;
    std::unique_ptr<dbf::WholeFileWriter> new_, old_;
    bool existed_ = false;
};

} // namespace core
