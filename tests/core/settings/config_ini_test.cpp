/*
 * Covers config.ini handling. CRIAINI writes the default file byte for byte with CRLF line ends
 * unless a file of that name already exists in any case. readConfigIni fills a Settings value from
 * the file, matching sections and keys without regard to case. GRAVARINI trims a value, writes it
 * under a section and key, and assigns it to the named amb() member. Each test works in its own
 * TempFolder, and numbers read from the file are held to fixed ranges.
 */
#include "core/settings/config_ini.h"

#include "../tables/temp_folder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The exact bytes CRIAINI must produce, in this order. PATHIMAGEM, LIMAGEM and AIMAGEM appear
// under both TI and PRINCIPAL and are read into separate members.
const char kCreatedIni[] =
    "[DADOS]\r\nPATH=\r\n"
    "[TI]\r\nTG=G\r\nPORTA=LPT1\r\nIMPRIMIRI=N\r\nPATHIMAGEM=\r\nLIMAGEM=16\r\nAIMAGEM=3\r\n"
    "MargemS=0\r\nMargemE=1.2\r\n"
    "[MMC]\r\nCODBAR=N\r\nRELMOVQ=N\r\nMMCGPVM=N\r\n"
    "[CONFIGPED]\r\nOBSPED=S\r\nFOCOCODBARPED=N\r\nCODBARGDIRETOPED=N\r\nTOTQUANTPED=N\r\n"
    "[CONFIGPDC]\r\nOBSPDC=S\r\nFOCOCODBARPDC=N\r\nCODBARGDIRETOPDC=N\r\nTOTQUANTPDC=N\r\n"
    "[PRINCIPAL]\r\nLD=D\r\nPATHIMAGEM=\r\nLIMAGEM=200\r\nAIMAGEM=200\r\nMSPRI=100\r\nMEPRI=100\r\n"
    "[CONFIGF12]\r\nF12Margem=S\r\nF12PCusto=S\r\nF12Refer=S\r\nF12Quant=S\r\n"
    "F12CampoPadrao=Desc\r\n"
    "[INICIALIZACAO]\r\nMOSTRARNVERSAO=N\r\n";

TEST(ConfigIni, CreatedExactlyAndReadBack)
{
    coretest::TempFolder folder;
    core::CRIAINI();
    EXPECT_EQ(folder.read(u"config.ini"_s), QByteArray(kCreatedIni));

    core::Settings s;
    core::readConfigIni(s);
    EXPECT_EQ(s.AMB_CPATH, QString());
    EXPECT_EQ(s.AMB_TG, u"G"_s);
    EXPECT_EQ(s.AMB_PORTA, u"LPT1"_s);
    EXPECT_EQ(s.AMB_IMPRIMIRI, u"N"_s);
    EXPECT_DOUBLE_EQ(s.AMB_LIMAGEM, 16);
    EXPECT_DOUBLE_EQ(s.AMB_AIMAGEM, 3);
    EXPECT_DOUBLE_EQ(s.AMB_MARGEME, 1.2);
    EXPECT_DOUBLE_EQ(s.AMB_MARGEMS, 0);
    EXPECT_EQ(s.AMB_MMCCODBAR, u"N"_s);
    EXPECT_EQ(s.AMB_OBSPDC, u"S"_s);
    EXPECT_EQ(s.AMB_CODBARGDIRETOPDC, u"N"_s);
    EXPECT_EQ(s.AMB_TOTQUANTPDC, u"N"_s);
    EXPECT_EQ(s.AMB_LD, u"D"_s);
    EXPECT_DOUBLE_EQ(s.AMB_PRILIMAGEM, 200);
    EXPECT_DOUBLE_EQ(s.AMB_PRIAIMAGEM, 200);
    EXPECT_DOUBLE_EQ(s.AMB_PRIMS, 100);
    EXPECT_DOUBLE_EQ(s.AMB_PRIME, 100);
    EXPECT_EQ(s.AMB_F12PCUSTO, u"S"_s);
    EXPECT_EQ(s.AMB_F12MARGEM, u"S"_s);
    EXPECT_EQ(s.AMB_F12CAMPOPADRAO, u"Desc"_s);
    EXPECT_EQ(s.AMB_MOSTRARNVERSAO, u"N"_s);
}

TEST(ConfigIni, ExistingFileInAnyCaseIsNeverChanged)
{
    coretest::TempFolder folder;
    // Written with different case, so CRIAINI must treat it as present and create nothing beside
    // it.
    folder.write(u"Config.INI"_s, "[ti]\r\ntg=T\r\n");
    core::CRIAINI();
    EXPECT_FALSE(folder.exists(u"config.ini"_s));
    EXPECT_EQ(folder.read(u"Config.INI"_s), QByteArray("[ti]\r\ntg=T\r\n"));

    // Lower-case sections and keys read the same; a missing key is empty, a missing number 0.
    core::Settings s;
    core::readConfigIni(s);
    EXPECT_EQ(s.AMB_TG, u"T"_s);
    EXPECT_EQ(s.AMB_PORTA, QString());
    EXPECT_DOUBLE_EQ(s.AMB_MARGEME, 0);
    EXPECT_EQ(s.AMB_LD, QString());
}

TEST(ConfigIni, MissingKeyIsEmptyNotTheDefault)
{
    coretest::TempFolder folder;
    core::CRIAINI();
    QByteArray bytes = folder.read(u"config.ini"_s);
    bytes.replace("MargemE=1.2\r\n", "");
    // Leading blanks and a trailing unit are ignored, so "  7.5cm" reads as 7.5.
    bytes.replace("LIMAGEM=16\r\n", "LIMAGEM=  7.5cm\r\n");
    folder.write(u"config.ini"_s, bytes);

    core::Settings s;
    core::readConfigIni(s);
    // Without its line MargemE reads 0, not the 1.2 that CRIAINI writes.
    EXPECT_DOUBLE_EQ(s.AMB_MARGEME, 0);
    EXPECT_DOUBLE_EQ(s.AMB_LIMAGEM, 7.5);
}

TEST(ConfigIni, GravariniTrimsWritesAndAssigns)
{
    coretest::TempFolder folder;
    core::CRIAINI();
    // The value is trimmed before both the write and the assignment, and the lower-case member
    // name still reaches AMB_CPATH.
    core::GRAVARINI(u"DADOS"_s, u"PATH"_s, u"  /srv/dados/  "_s, u"amb_cpath"_s);
    EXPECT_EQ(core::amb().AMB_CPATH, u"/srv/dados/"_s);
    // The key's line is rewritten in place, with the next section following directly.
    EXPECT_TRUE(folder.read(u"config.ini"_s).startsWith("[DADOS]\r\nPATH=/srv/dados/\r\n[TI]\r\n"));

    // Text written to a numeric member is assigned as the double 2.5 and reads back the same.
    core::GRAVARINI(u"TI"_s, u"MargemE"_s, u"2.5"_s, u"AMB_MARGEME"_s);
    EXPECT_DOUBLE_EQ(core::amb().AMB_MARGEME, 2.5);
    core::Settings s;
    core::readConfigIni(s);
    EXPECT_EQ(s.AMB_CPATH, u"/srv/dados/"_s);
    EXPECT_DOUBLE_EQ(s.AMB_MARGEME, 2.5);
}

TEST(ConfigIni, GravariniNeverReplacesAFileItCannotRead)
{
    coretest::TempFolder folder;
    // A directory named config.ini exists but cannot be read as a file.
    ASSERT_TRUE(QDir(folder.path(u"."_s)).mkdir(u"config.ini"_s)); // there, but not readable as a file
    // Returns false, still assigns the value and leaves the directory in place.
    EXPECT_FALSE(core::GRAVARINI(u"TI"_s, u"TG"_s, u"T"_s, u"AMB_TG"_s));
    EXPECT_EQ(core::amb().AMB_TG, u"T"_s);
    EXPECT_TRUE(QFileInfo(folder.path(u"config.ini"_s)).isDir());
}

TEST(ConfigIni, GravariniAssignsEvenWhenTheWriteFails)
{
    coretest::TempFolder folder;
    core::CRIAINI();
    // A read-only file in a folder without write permission makes the write fail.
    QFile::setPermissions(folder.path(u"config.ini"_s), QFile::ReadOwner);
    QFile::setPermissions(folder.path(u"."_s), QFile::ReadOwner | QFile::ExeOwner);
    core::GRAVARINI(u"TI"_s, u"TG"_s, u"T"_s, u"AMB_TG"_s);
    EXPECT_EQ(core::amb().AMB_TG, u"T"_s);
    // Write permission is given back so the folder can be removed afterwards.
    QFile::setPermissions(folder.path(u"."_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

namespace {

// Every number of config.ini against the range its dialog's mask allows: a hand-edited file
// cannot give the screens a size or a position they would overflow on.
TEST(ConfigIni, NumbersAreHeldToTheirMasksRange)
{
    struct Case {
        const char *section, *key, *text;
        // A pointer to the Settings field each case checks, read through .* below.
        double core::Settings::*member;
        double expected;
    } cases[] = {
        {"PRINCIPAL", "MSPRI", "2147483647", &core::Settings::AMB_PRIMS, 99999},
        {"PRINCIPAL", "MEPRI", "-2147483648", &core::Settings::AMB_PRIME, 0},
        {"PRINCIPAL", "LIMAGEM", "99999999999999999999999", &core::Settings::AMB_PRILIMAGEM, 99999},
        {"PRINCIPAL", "AIMAGEM", "99999", &core::Settings::AMB_PRIAIMAGEM, 99999},
        {"TI", "LIMAGEM", "1000", &core::Settings::AMB_LIMAGEM, 999.99},
        {"TI", "AIMAGEM", "-3", &core::Settings::AMB_AIMAGEM, 0},
        {"TI", "MargemE", "12.5", &core::Settings::AMB_MARGEME, 9.99},
        {"TI", "MargemS", "10", &core::Settings::AMB_MARGEMS, 9},
        {"TI", "MargemS", "3", &core::Settings::AMB_MARGEMS, 3},
    };
    // Whole-number fields cap at 99999, and TI LIMAGEM, MargemE and MargemS cap at 999.99, 9.99
    // and 9. Negatives become 0, and values in range, such as MargemS=3, are kept.
    for (const Case &c : cases) {
        // Names the key and text in any failure inside this iteration.
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        coretest::TempFolder folder;
        // Each file holds only this one key.
        folder.write(u"config.ini"_s, QByteArray("[") + c.section + "]\r\n" + c.key + "=" + c.text + "\r\n");
        core::Settings s;
        core::readConfigIni(s);
        EXPECT_DOUBLE_EQ(s.*c.member, c.expected);
    }
}

TEST(ConfigIni, TheRestoreLimitKeepsItsDefaultUnlessGiven)
{
    struct Case {
        const char *file;
        double expected;
    } cases[] = {
        {"[DADOS]\r\nPATH=\r\n", 512},
        {"[RESTAURACAO]\r\nLIMITEMB=\r\n", 512},
        {"[RESTAURACAO]\r\nLIMITEMB=64\r\n", 64},
        {"[RESTAURACAO]\r\nLIMITEMB=0\r\n", 1},
        {"[RESTAURACAO]\r\nLIMITEMB=99999999999\r\n", 1024 * 1024},
    };
    // The limit is 512 when the key is absent or empty, is raised to at least 1, and is capped at
    // 1024 * 1024.
    for (const Case &c : cases) {
        coretest::TempFolder folder;
        folder.write(u"config.ini"_s, c.file);
        core::Settings s;
        core::readConfigIni(s);
        EXPECT_DOUBLE_EQ(s.restoreEntryLimitMb, c.expected) << c.file;
    }
}

} // namespace
