#include "registers/register_entries.h"

#include "core/menu/menu_entries.h"

#include <gtest/gtest.h>

TEST(RegisterEntries, TheFourRegisterScreensAreRegisteredByTheirSystemNames)
{
    core::clearMenuEntries();
    registers::registerRegisterEntries();
    for (const char *name : {"MANUT_GRP", "MANUT_GRF", "MANUT_TIS", "MANUT_PRO"})
        EXPECT_TRUE(core::hasMenuEntry(QString::fromLatin1(name))) << name;
    core::clearMenuEntries();
}
