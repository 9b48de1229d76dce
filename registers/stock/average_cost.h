// The weighted average cost of a product after a stock movement, one named function per way the
// system moves stock. Each is (C x Q' + s x V) / (Q' + s x q), where C is the stored cost, Q the
// stock, q the quantity moved, V its line value (q x unit value) and s +1 for goods coming in or
// -1 for goods going back; they differ only in whether a negative stock counts as 0 and whether
// the result is rounded to the cost decimals, as the table in average_cost.cpp states. A zero
// divisor yields 0. marginOnCost is the markup the sale price gives on a cost (CALCMARGEM).
#pragma once

namespace registers {

// The stock and cost the movement starts from, and the movement itself.
struct CostInputs {
    double stock = 0;     // Q: the product's quantity (the screens: the quantity shown)
    double cost = 0;      // C: the product's stored average cost
    double quantity = 0;  // q: the quantity moved
    double lineValue = 0; // V: the movement's value, quantity times unit value
};

// Entry screen, "Entrada": a negative stock counts as 0; rounded to costDecimals (AMB_CASASPC).
double entryAverageCost(const CostInputs &in, int costDecimals);
// Entry screen, "Estorno": as the entry, taking the goods back out.
double entryReversalAverageCost(const CostInputs &in, int costDecimals);
// Purchase-order receipt: a negative stock counts as 0; not rounded.
double receiptAverageCost(const CostInputs &in);
// Cancellation of a received order: the stock as stored, negative or not; not rounded.
double receiptReversalAverageCost(const CostInputs &in);
// Deleting an entry movement undoes it: the stock as stored; not rounded.
double deletedEntryAverageCost(const CostInputs &in);
// Deleting an entry-reversal movement puts the goods back: the stock as stored; not rounded.
double deletedEntryReversalAverageCost(const CostInputs &in);

// Sale price x 100 / cost - 100 (a zero cost gives -100); not rounded.
double marginOnCost(double cost, double salePrice);

} // namespace registers
