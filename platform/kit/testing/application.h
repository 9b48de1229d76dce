// The QApplication of a screen-test executable. Put TAVRELO_KIT_TEST_APPLICATION(); in one .cpp
// of the test folder: the application exists before the first test and lives until the end.
// The macro also hands LeakSanitizer the suppressions of tests/lsan.supp (leaks inside the font
// and GL libraries Qt loads), whatever the environment of the run says.
#pragma once

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace kit::testing {

class ApplicationEnvironment : public ::testing::Environment {
  public:
    void SetUp() override
    {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "tavrelo_test";
            static char *argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }
};

inline const char *leakSuppressions()
{
    static std::string text;
#ifdef TAVRELO_SOURCE_DIR
    if (text.empty()) {
        if (std::FILE *f = std::fopen(TAVRELO_SOURCE_DIR "/tests/lsan.supp", "r")) {
            char buffer[4096];
            std::size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                text.append(buffer, n);
            std::fclose(f);
        }
    }
#endif
    return text.c_str();
}

} // namespace kit::testing

#define TAVRELO_KIT_TEST_APPLICATION()                                                            \
    extern "C" const char *__lsan_default_suppressions() { return ::kit::testing::leakSuppressions(); } \
    static ::testing::Environment *const tavrelo_kit_test_application =                           \
        ::testing::AddGlobalTestEnvironment(new ::kit::testing::ApplicationEnvironment)
