// The weighted average cost of a product after a stock movement, one named function per way the
// system moves stock. Each is (C x Q' + s x V) / (Q' + s x q), where C is the stored cost, Q the
// stock, q the quantity moved, V its line value (q x unit value) and s +1 for goods coming in or
// -1 for goods going back; they differ only in whether a negative stock counts as 0 and whether
// the result is rounded to the cost decimals, as the table in average_cost.cpp states. A zero
// divisor yields 0.
//
// The operands are the decimals as stored or typed and the arithmetic is exact: the entry screen's
// cost is rounded once, half away from zero, from the exact quotient; the others stay the exact
// quotient, which is rounded to PRO_PCusto's decimals (storedCost) where it is stored, and on
// which the margin (marginOnCost, product_prices.h) is taken.
#pragma once

#include "platform/text/decimal.h"

namespace registers {

// The stock and cost the movement starts from, and the movement itself.
struct CostInputs {
    text::Decimal stock;     // Q: the product's quantity (the screens: the quantity shown)
    text::Decimal cost;      // C: the product's stored average cost
    text::Decimal quantity;  // q: the quantity moved
    text::Decimal lineValue; // V: the movement's value, quantity times unit value
};

// Entry screen, "Entrada": a negative stock counts as 0; rounded to costDecimals (AMB_CASASPC).
text::Decimal entryAverageCost(const CostInputs &in, int costDecimals);
// Entry screen, "Estorno": as the entry, taking the goods back out.
text::Decimal entryReversalAverageCost(const CostInputs &in, int costDecimals);
// Purchase-order receipt: a negative stock counts as 0; not rounded.
text::Quotient receiptAverageCost(const CostInputs &in);
// Cancellation of a received order: the stock as stored, negative or not; not rounded.
text::Quotient receiptReversalAverageCost(const CostInputs &in);
// Deleting an entry movement undoes it: the stock as stored; not rounded.
text::Quotient deletedEntryAverageCost(const CostInputs &in);
// Deleting an entry-reversal movement puts the goods back: the stock as stored; not rounded.
text::Quotient deletedEntryReversalAverageCost(const CostInputs &in);

// A cost as PRO_PCusto stores it: rounded once from its exact value to the field's 4 decimals.
double storedCost(const text::Quotient &cost);

} // namespace registers
