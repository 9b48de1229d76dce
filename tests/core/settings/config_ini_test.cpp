#include "core/settings/config_ini.h"

#include "../tables/temp_folder.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(folder.read("config.ini"), QByteArray(kCreatedIni));

    core::Settings s;
    core::readConfigIni(s);
    EXPECT_EQ(s.AMB_CPATH, QString());
    EXPECT_EQ(s.AMB_TG, "G");
    EXPECT_EQ(s.AMB_PORTA, "LPT1");
    EXPECT_EQ(s.AMB_IMPRIMIRI, "N");
    EXPECT_DOUBLE_EQ(s.AMB_LIMAGEM, 16);
    EXPECT_DOUBLE_EQ(s.AMB_AIMAGEM, 3);
    EXPECT_DOUBLE_EQ(s.AMB_MARGEME, 1.2);
    EXPECT_DOUBLE_EQ(s.AMB_MARGEMS, 0);
    EXPECT_EQ(s.AMB_MMCCODBAR, "N");
    EXPECT_EQ(s.AMB_OBSPDC, "S");
    EXPECT_EQ(s.AMB_CODBARGDIRETOPDC, "N");
    EXPECT_EQ(s.AMB_TOTQUANTPDC, "N");
    EXPECT_EQ(s.AMB_LD, "D");
    EXPECT_DOUBLE_EQ(s.AMB_PRILIMAGEM, 200);
    EXPECT_DOUBLE_EQ(s.AMB_PRIAIMAGEM, 200);
    EXPECT_DOUBLE_EQ(s.AMB_PRIMS, 100);
    EXPECT_DOUBLE_EQ(s.AMB_PRIME, 100);
    EXPECT_EQ(s.AMB_F12PCUSTO, "S");
    EXPECT_EQ(s.AMB_F12MARGEM, "S");
    EXPECT_EQ(s.AMB_F12CAMPOPADRAO, "Desc");
    EXPECT_EQ(s.AMB_MOSTRARNVERSAO, "N");
}

TEST(ConfigIni, ExistingFileInAnyCaseIsNeverChanged)
{
    coretest::TempFolder folder;
    folder.write("Config.INI", "[ti]\r\ntg=T\r\n");
    core::CRIAINI();
    EXPECT_FALSE(folder.exists("config.ini"));
    EXPECT_EQ(folder.read("Config.INI"), QByteArray("[ti]\r\ntg=T\r\n"));

    // Lower-case sections and keys read the same; a missing key is empty, a missing number 0.
    core::Settings s;
    core::readConfigIni(s);
    EXPECT_EQ(s.AMB_TG, "T");
    EXPECT_EQ(s.AMB_PORTA, QString());
    EXPECT_DOUBLE_EQ(s.AMB_MARGEME, 0);
    EXPECT_EQ(s.AMB_LD, QString());
}

TEST(ConfigIni, MissingKeyIsEmptyNotTheDefault)
{
    coretest::TempFolder folder;
    core::CRIAINI();
    QByteArray bytes = folder.read("config.ini");
    bytes.replace("MargemE=1.2\r\n", "");
    bytes.replace("LIMAGEM=16\r\n", "LIMAGEM=  7.5cm\r\n");
    folder.write("config.ini", bytes);

    core::Settings s;
    core::readConfigIni(s);
    EXPECT_DOUBLE_EQ(s.AMB_MARGEME, 0);
    EXPECT_DOUBLE_EQ(s.AMB_LIMAGEM, 7.5);
}

TEST(ConfigIni, GravariniTrimsWritesAndAssigns)
{
    coretest::TempFolder folder;
    core::CRIAINI();
    core::GRAVARINI("DADOS", "PATH", "  /srv/dados/  ", "amb_cpath");
    EXPECT_EQ(core::amb().AMB_CPATH, "/srv/dados/");
    EXPECT_TRUE(folder.read("config.ini").startsWith("[DADOS]\r\nPATH=/srv/dados/\r\n[TI]\r\n"));

    core::GRAVARINI("TI", "MargemE", "2.5", "AMB_MARGEME");
    EXPECT_DOUBLE_EQ(core::amb().AMB_MARGEME, 2.5);
    core::Settings s;
    core::readConfigIni(s);
    EXPECT_EQ(s.AMB_CPATH, "/srv/dados/");
    EXPECT_DOUBLE_EQ(s.AMB_MARGEME, 2.5);
}

TEST(ConfigIni, GravariniNeverReplacesAFileItCannotRead)
{
    coretest::TempFolder folder;
    ASSERT_TRUE(QDir(folder.path(".")).mkdir("config.ini")); // there, but not readable as a file
    EXPECT_FALSE(core::GRAVARINI("TI", "TG", "T", "AMB_TG"));
    EXPECT_EQ(core::amb().AMB_TG, "T");
    EXPECT_TRUE(QFileInfo(folder.path("config.ini")).isDir());
}

TEST(ConfigIni, GravariniAssignsEvenWhenTheWriteFails)
{
    coretest::TempFolder folder;
    core::CRIAINI();
    QFile::setPermissions(folder.path("config.ini"), QFile::ReadOwner);
    QFile::setPermissions(folder.path("."), QFile::ReadOwner | QFile::ExeOwner);
    core::GRAVARINI("TI", "TG", "T", "AMB_TG");
    EXPECT_EQ(core::amb().AMB_TG, "T");
    QFile::setPermissions(folder.path("."), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

namespace {

// Every number of config.ini against the range its dialog's mask allows: a hand-edited file
// cannot give the screens a size or a position they would overflow on.
TEST(ConfigIni, NumbersAreHeldToTheirMasksRange)
{
    struct Case {
        const char *section, *key, *text;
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
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        coretest::TempFolder folder;
        folder.write("config.ini", QByteArray("[") + c.section + "]\r\n" + c.key + "=" + c.text + "\r\n");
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
    for (const Case &c : cases) {
        coretest::TempFolder folder;
        folder.write("config.ini", c.file);
        core::Settings s;
        core::readConfigIni(s);
        EXPECT_DOUBLE_EQ(s.restoreEntryLimitMb, c.expected) << c.file;
    }
}

} // namespace
