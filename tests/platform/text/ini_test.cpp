#include "platform/text/ini.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class IniFileTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tavrelo_ini_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = dir_ / "config.ini";
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string &bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
    std::string read() const
    {
        std::ifstream in(path_, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path dir_;
    fs::path path_;
};

TEST_F(IniFileTest, ReadsBySectionAndKeyWithoutRegardToCase)
{
    write("; settings\r\n"
          "[dados]\r\n"
          "path=C:\\Dados\\Loja\\\r\n"
          "[TI]\r\n"
          "TG = G \r\n"
          "MargemE=1.2\r\n"
          "PORTA=\"LPT1\"\r\n"
          "Empty=\r\n"
          "[ti]\r\n"
          "TG=T\r\n"
          "[Principal]\n" // a line end without CR reads the same
          "LD=D\n"
          "Desc=Pre\xE7o m\xE9"
          "dio\n");
    text::IniFile ini;
    ASSERT_TRUE(ini.load(path_));
    struct Case {
        std::u16string section, key, expected;
    };
    const Case cases[] = {
        {u"DADOS", u"PATH", u"C:\\Dados\\Loja\\"}, // backslashes stay literal
        {u"ti", u"tg", u"G"},                      // blanks around the value go; first section wins
        {u"TI", u"MARGEME", u"1.2"},
        {u"TI", u"PORTA", u"LPT1"}, // enclosing quotes go
        {u"TI", u"EMPTY", u""},
        {u"TI", u"MISSING", u""},
        {u"NOSECTION", u"PATH", u""},
        {u"PRINCIPAL", u"LD", u"D"},
        {u"PRINCIPAL", u"DESC", u"Preço médio"}, // CP1252 on disk
    };
    for (const auto &c : cases)
        EXPECT_EQ(ini.get(c.section, c.key), c.expected) << std::string(c.key.begin(), c.key.end());
    EXPECT_EQ(ini.get(u"TI", u"MISSING", u"x"), u"x");
    EXPECT_EQ(ini.get(u"TI", u"EMPTY", u"x"), u""); // present but empty is not missing
}

TEST_F(IniFileTest, ValueIsCutAt1023Characters)
{
    write("[A]\r\nK=" + std::string(1023, 'x') + "\r\nL=" + std::string(1500, 'y') + "\r\n");
    text::IniFile ini;
    ASSERT_TRUE(ini.load(path_));
    EXPECT_EQ(ini.get(u"A", u"K"), std::u16string(1023, u'x'));
    EXPECT_EQ(ini.get(u"A", u"L"), std::u16string(1023, u'y'));
}

TEST_F(IniFileTest, SetKeepsEveryOtherLineAndOrder)
{
    write("; Tavrelo\r\n"
          "[DADOS]\r\n"
          "PATH=\r\n"
          "\r\n"
          "[TI]\r\n"
          "; port of the text printer\r\n"
          "TG=G\r\n"
          "MargemE=1.2\r\n"
          "\r\n"
          "[MMC]\r\n"
          "CODBAR=N\r\n");
    text::IniFile ini;
    ASSERT_TRUE(ini.load(path_));
    EXPECT_TRUE(ini.set(u"dados", u"path", u"\\\\server\\dados\\"));
    EXPECT_TRUE(ini.set(u"TI", u"PORTA", u"LPT2"));                  // new key at the end of its section
    EXPECT_TRUE(ini.set(u"INICIALIZACAO", u"MOSTRARNVERSAO", u"S")); // new section at the end
    EXPECT_TRUE(ini.set(u"TI", u"margeme", u"0.8"));                 // key keeps its spelling
    EXPECT_TRUE(ini.set(u"Principal", u"Desc", u"Ação"));
    write(ini.bytes());
    EXPECT_EQ(read(), "; Tavrelo\r\n"
                      "[DADOS]\r\n"
                      "PATH=\\\\server\\dados\\\r\n"
                      "\r\n"
                      "[TI]\r\n"
                      "; port of the text printer\r\n"
                      "TG=G\r\n"
                      "MargemE=0.8\r\n"
                      "PORTA=LPT2\r\n"
                      "\r\n"
                      "[MMC]\r\n"
                      "CODBAR=N\r\n"
                      "[INICIALIZACAO]\r\n"
                      "MOSTRARNVERSAO=S\r\n"
                      "[Principal]\r\n"
                      "Desc=A\xE7\xE3o\r\n");
    text::IniFile again;
    ASSERT_TRUE(again.load(path_));
    EXPECT_EQ(again.get(u"DADOS", u"PATH"), u"\\\\server\\dados\\");
    EXPECT_EQ(again.get(u"PRINCIPAL", u"DESC"), u"Ação");
}

TEST_F(IniFileTest, AMissingFileStartsEmpty)
{
    text::IniFile ini;
    EXPECT_FALSE(ini.load(path_));
    EXPECT_EQ(ini.get(u"TI", u"TG"), u"");
    ini.set(u"DADOS", u"PATH", u"");
    ini.set(u"TI", u"TG", u"G");
    ini.set(u"TI", u"PORTA", u"LPT1");
    EXPECT_EQ(ini.bytes(), "[DADOS]\r\nPATH=\r\n[TI]\r\nTG=G\r\nPORTA=LPT1\r\n");
}

TEST_F(IniFileTest, AFolderInPlaceOfTheFileIsNotReadable)
{
    fs::create_directory(path_);
    text::IniFile ini;
    EXPECT_FALSE(ini.load(path_));
    EXPECT_EQ(ini.get(u"TI", u"TG", u"x"), u"x");
}

TEST_F(IniFileTest, RefusesNamesThatWouldBreakTheFileAndFlattensLineBreaks)
{
    text::IniFile ini;
    EXPECT_FALSE(ini.set(u"", u"K", u"v"));
    EXPECT_FALSE(ini.set(u"A]B", u"K", u"v"));
    EXPECT_FALSE(ini.set(u"A\r\nB", u"K", u"v"));
    EXPECT_FALSE(ini.set(u"A", u"", u"v"));
    EXPECT_FALSE(ini.set(u"A", u"K=1", u"v"));
    EXPECT_FALSE(ini.set(u"A", u"[B]", u"v"));
    EXPECT_FALSE(ini.set(u"A", u";K", u"v"));
    EXPECT_TRUE(ini.set(u"A", u"K", u"one\r\n[B]\r\nX=two"));
    write(ini.bytes());
    EXPECT_EQ(read(), "[A]\r\nK=one  [B]  X=two\r\n");
    text::IniFile again;
    ASSERT_TRUE(again.load(path_));
    EXPECT_EQ(again.get(u"B", u"X"), u"");
}

// Switches the C and C++ locales to one with a decimal comma for one test, and back.
class CommaLocale {
  public:
    CommaLocale()
    {
        struct Comma : std::numpunct<char> {
            char do_decimal_point() const override { return ','; }
            char do_thousands_sep() const override { return '.'; }
            std::string do_grouping() const override { return "\3"; }
        };
        oldCpp_ = std::locale::global(std::locale(std::locale::classic(), new Comma));
        oldC_ = std::setlocale(LC_ALL, nullptr);
        cActive_ = std::setlocale(LC_ALL, "pt_BR.UTF-8") != nullptr;
        if (!cActive_ && std::system("command -v localedef >/dev/null 2>&1") == 0) {
            // No Brazilian locale installed: build one in a private folder.
            fs::path dir = fs::temp_directory_path() / ("tavrelo_locale_" + std::to_string(::getpid()));
            fs::create_directories(dir);
            std::string cmd = "localedef -i pt_BR -f UTF-8 '" + (dir / "pt_BR.UTF-8").string() + "' >/dev/null 2>&1";
            if (std::system(cmd.c_str()) == 0) {
                ::setenv("LOCPATH", dir.c_str(), 1);
                cActive_ = std::setlocale(LC_ALL, "pt_BR.UTF-8") != nullptr;
            }
            localeDir_ = dir;
        }
    }
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, oldC_.c_str());
        std::locale::global(oldCpp_);
        if (!localeDir_.empty()) {
            ::unsetenv("LOCPATH");
            fs::remove_all(localeDir_);
        }
    }
    bool cLocaleActive() const { return cActive_; }

  private:
    std::locale oldCpp_;
    std::string oldC_;
    bool cActive_ = false;
    fs::path localeDir_;
};

TEST_F(IniFileTest, NumbersUseAPointWhateverTheLocale)
{
    CommaLocale comma;
    if (comma.cLocaleActive()) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        ASSERT_STREQ(buf, "1,5") << "the C locale did not switch to a decimal comma";
    } else {
        std::cout << "note: no pt_BR C locale available; only the C++ global locale uses a comma\n";
    }
    write("[TI]\r\nMARGEME=1.2\r\nLIMAGEM=16\r\nAIMAGEM= 3cm\r\nBAD=abc\r\nCOMMA=1,5\r\nNEG=-0.75\r\n");
    text::IniFile ini;
    ASSERT_TRUE(ini.load(path_));
    struct Case {
        std::u16string key;
        double expected;
    };
    const Case cases[] = {
        {u"MARGEME", 1.2}, {u"LIMAGEM", 16}, {u"AIMAGEM", 3}, {u"BAD", 0},
        {u"COMMA", 1},     {u"NEG", -0.75},  {u"MISSING", 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(ini.getNumber(u"TI", c.key), c.expected) << std::string(c.key.begin(), c.key.end());

    ASSERT_TRUE(ini.setNumber(u"TI", u"MARGEME", 2.35));
    ASSERT_TRUE(ini.setNumber(u"TI", u"LIMAGEM", 200));
    ASSERT_TRUE(ini.setNumber(u"TI", u"NEG", -0.0));
    ASSERT_TRUE(ini.setNumber(u"TI", u"BIG", 1234567.125));
    EXPECT_FALSE(ini.setNumber(u"TI", u"NAN", std::nan("")));
    EXPECT_EQ(ini.get(u"TI", u"MARGEME"), u"2.35");
    EXPECT_EQ(ini.get(u"TI", u"LIMAGEM"), u"200");
    EXPECT_EQ(ini.get(u"TI", u"NEG"), u"0");
    EXPECT_EQ(ini.get(u"TI", u"BIG"), u"1234567.125");
    EXPECT_DOUBLE_EQ(ini.getNumber(u"TI", u"MARGEME"), 2.35);
}

} // namespace
