/*
 * Checks that RETORNASITUPDC turns an order state letter into a fixed nine-character label, with
 * Recebido padded by one blank, and that any other input, lower case and empty included, gives
 * nine blanks.
 */
#include "core/records/order_state.h"

#include <gtest/gtest.h>

namespace {

TEST(RetornaSituPdc, LabelsAreNineCharacters)
{
    struct Case {
        const char16_t *state;
        const char16_t *label;
    };
    const Case cases[] = {
        {u"A", u"Em Aberto"}, {u"R", u"Recebido "}, {u"C", u"Cancelado"}, {u" ", u"         "},
        {u"", u"         "},  {u"a", u"         "}, {u"X", u"         "},
    };
    for (const auto &c : cases) {
        const QString label = core::RETORNASITUPDC(QString::fromUtf16(c.state));
        EXPECT_EQ(label, QString::fromUtf16(c.label)) << QString::fromUtf16(c.state).toStdString();
        EXPECT_EQ(label.size(), 9);
    }
}

} // namespace
