/*
 * Checks that loadImplementationSettings takes only the keys a file names over its defaults,
 * passing over comments, malformed lines, empty values and unknown keys, and that an unreadable
 * path gives the same defaults as an empty one.
 */
#include "core/implementation/implementation_settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

TEST(ImplementationSettings, FileOverridesOnlyWhatItNames)
{
    const std::string path = ::testing::TempDir() + "impl.conf";
    {
        std::ofstream out(path);
        out << "# comment\nsupportFtpHost = 127.0.0.1\nnonsense line\ncipherKey=\nunknown=1\n";
    }
    const auto s = core::loadImplementationSettings(path);
    EXPECT_EQ(s.supportFtpHost, "127.0.0.1");
    EXPECT_EQ(s.cipherKey, "tavrelo chav"); // an empty key is never taken
    EXPECT_EQ(core::loadImplementationSettings("/nonexistent/x").supportFtpHost,
              core::loadImplementationSettings("").supportFtpHost);
    std::remove(path.c_str());
}
