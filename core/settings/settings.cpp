/*
 * Builds the settings record and its display masks. The presets come from the member initializers.
 * The constructor adds the blank user code and runs DEFINEPICTURES on the preset decimal counts.
 * amb() holds the one record of the run and resetSettings overwrites it with a fresh one.
 * DEFINEPICTURES picks each mask from the two tables by the current decimal counts.
 */
#include "core/settings/settings.h"

#include <array>

namespace core {

namespace {

// Quantity masks, one column per decimal count 0..3.
struct QuantityMask {
    QString Settings::*member;
    // Indexed directly by AMB_CASASQ: with 1 decimal, AMB_PICTUREQ11 takes "@E 9,999,999.9".
    std::array<const char *, 4> byDecimals;
};
const QuantityMask kQuantityMasks[] = {
    {&Settings::AMB_PICTUREQ11, {"@E 999,999,999", "@E 9,999,999.9", "@E 9999,999.99", "@E 999,999.999"}},
    {&Settings::AMB_PICTUREQ13, {"@E   999,999,999", "@E 999,999,999.9", "@E 99,999,999.99", "@E 9,999,999.999"}},
    {&Settings::AMB_PICTUREQ14, {"@E    999,999,999", "@E  999,999,999.9", "@E 999,999,999.99", "@E 99,999,999.999"}},
    {&Settings::AMB_PICTUREQ15,
     {"@E   9,999,999,999", "@E 9,999,999,999.9", "@E  999,999,999.99", "@E 999,999,999.999"}},
};

// Sale-price and cost masks share their templates, one column per decimal count 2..4.
struct PriceMask {
    QString Settings::*salePrice;
    QString Settings::*cost;
    // Indexed by the decimal count minus 2, so 4 decimals pick the third column, "@E 9999.9999"
    // for the width-9 masks.
    std::array<const char *, 3> byDecimals;
};
const PriceMask kPriceMasks[] = {
    {&Settings::AMB_PICTUREPV09, &Settings::AMB_PICTUREPC09, {"@E 99,999.99", "@E 9,999.999", "@E 9999.9999"}},
    {&Settings::AMB_PICTUREPV10, &Settings::AMB_PICTUREPC10, {"@E 999,999.99", "@E 99,999.999", "@E 9,999.9999"}},
    {&Settings::AMB_PICTUREPV11, &Settings::AMB_PICTUREPC11, {"@E 9999,999.99", "@E 999,999.999", "@E 99,999.9999"}},
    {&Settings::AMB_PICTUREPV12, &Settings::AMB_PICTUREPC12, {"@E 9,999,999.99", "@E 9999,999.999", "@E 999,999.9999"}},
    {&Settings::AMB_PICTUREPV13,
     &Settings::AMB_PICTUREPC13,
     {"@E 99,999,999.99", "@E 9,999,999.999", "@E 9999,999.9999"}},
    {&Settings::AMB_PICTUREPV14,
     &Settings::AMB_PICTUREPC14,
     {"@E 999,999,999.99", "@E 99,999,999.999", "@E 9,999,999.9999"}},
};

} // namespace

Settings::Settings()
{
    AMB_CODUSU = QStringLiteral("    ");
    // The masks exist before CONFIG is read, so a decimal count out of range later still finds
    // a usable mask.
    DEFINEPICTURES(*this);
}

Settings &amb()
{
    // Built on the first call and kept until the program ends.
    static Settings record;
    return record;
}

// The assignment replaces every member, including masks rebuilt from the preset counts 3, 2 and 2.
void resetSettings() { amb() = Settings(); }

void DEFINEPICTURES(Settings &s)
{
    // Each family is checked against its own range. A sale-price count of 5 leaves the sale-price
    // masks as they were but still rebuilds the cost masks when the cost count is valid.
    if (s.AMB_CASASQ >= 0 && s.AMB_CASASQ <= 3) {
        for (const auto &m : kQuantityMasks)
            s.*m.member = QString::fromLatin1(m.byDecimals[s.AMB_CASASQ]);
    }
    if (s.AMB_CASASPV >= 2 && s.AMB_CASASPV <= 4) {
        for (const auto &m : kPriceMasks)
            s.*m.salePrice = QString::fromLatin1(m.byDecimals[s.AMB_CASASPV - 2]);
    }
    if (s.AMB_CASASPC >= 2 && s.AMB_CASASPC <= 4) {
        for (const auto &m : kPriceMasks)
            s.*m.cost = QString::fromLatin1(m.byDecimals[s.AMB_CASASPC - 2]);
    }
}

} // namespace core
