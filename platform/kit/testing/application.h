// The QApplication of a screen-test executable. Put TAVRELO_KIT_TEST_APPLICATION(); in one .cpp
// of the test folder: the application exists before the first test and lives until the end, with
// the screen fonts and the default locale the program installs.
#pragma once

#include "platform/kit/fonts.h"
#include "platform/kit/translations.h"

#include <QApplication>
#include <gtest/gtest.h>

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
        installScreenFonts();
        useBrazilianLocale();
    }
};

} // namespace kit::testing

#define TAVRELO_KIT_TEST_APPLICATION()                                                                                 \
    static ::testing::Environment *const tavrelo_kit_test_application =                                                \
        ::testing::AddGlobalTestEnvironment(new ::kit::testing::ApplicationEnvironment)
