// Reading a version file and placing the progress bar.
#include "utilities/update/update_check.h"
#include "utilities/update/version_file.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase {
    const char *body;
    const char *shown; // the text after the line ends are removed (UTF-8)
    const char *date;  // dd/mm/yyyy, or "" for the empty date
};

TEST(VersionFile, LineEndsAreRemovedAndTheLastEightCharactersGiveTheDate)
{
    const VersionCase cases[] = {
        {"2.0.1-01072026", "2.0.1-01072026", "01/07/2026"},
        {"2.0.1-01072026\r\n", "2.0.1-01072026", "01/07/2026"},
        {"2.0.1-01072026\n", "2.0.1-01072026", "01/07/2026"}, // a bare line feed
        {"2.0.1-\r\n01072026\r\n\r\n", "2.0.1-01072026", "01/07/2026"},
        {"Vers\xe3o 2-31122030", "Versão 2-31122030", "31/12/2030"}, // CP1252 bytes
        {"2.0.1- 1 72026", "2.0.1- 1 72026", "01/07/2026"},          // day and month read as numbers
        {"2.0.1-31022026", "2.0.1-31022026", ""},                    // no such day
        {"2.0.1-abcdefgh", "2.0.1-abcdefgh", ""},
        {"2.0.1-0107202x", "2.0.1-0107202x", ""},
        {"2026", "2026", ""},
        {"", "", ""},
    };
    for (const VersionCase &c : cases) {
        const QString shown = utilities::versionText(c.body);
        EXPECT_EQ(shown.toStdString(), c.shown) << c.body;
        const text::Date date = utilities::dateAtEnd(shown);
        EXPECT_EQ(QString::fromStdU16String(date.isEmpty() ? std::u16string() : date.toText()).toStdString(), c.date)
            << c.body;
    }
    EXPECT_EQ(utilities::dateName(text::Date::fromYmd(2026, 7, 1)).toStdString(), "01072026");
}

TEST(VersionFile, ProgressPositionIsThePercentagePlusOneWithinTheBar)
{
    struct Case {
        std::uint64_t received, size;
        int position;
    };
    const Case cases[] = {
        {0, 0, 1},        {5000, 0, 1}, // unknown size: the bar stays at its start
        {0, 1000, 1},     {500, 1000, 51},  {989, 1000, 99},
        {1000, 1000, 99}, {5000, 1000, 99}, // at or past the end: a full bar
    };
    for (const Case &c : cases)
        EXPECT_EQ(utilities::WFPROGRESS(c.received, c.size), c.position) << c.received << "/" << c.size;
}

} // namespace
