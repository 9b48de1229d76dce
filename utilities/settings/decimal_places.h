// The decimal places of quantities, sale prices and costs, kept for every workstation in the
// first row of CONFIG.DBF.
//   CONFIG_CASAS  the dialog fConfig_Casas; each field can be left only with an allowed count.
//   GRAVA_CASAS   stores the three counts under the row lock, then sets the settings and rebuilds
//                 the number masks, so the next screen or report shows the new places. A lock that
//                 cannot be had writes nothing, changes nothing in memory, says so and gives false.
#pragma once

#include <array>

namespace utilities {

struct DecimalPlaces {
    int quantity;
    int salePrice;
    int cost;
};

bool allowedQuantityPlaces(int places); // 0 to 3
bool allowedPricePlaces(int places);    // 2 to 4, sale prices and costs

bool GRAVA_CASAS(const DecimalPlaces &places);
void CONFIG_CASAS();

namespace decimal_ids {
inline constexpr int kTitle = 4305;
inline constexpr int kQuantity = 4310;
inline constexpr int kSalePrice = 4311;
inline constexpr int kCost = 4938;
inline constexpr int kGravar = 4308;
inline constexpr int kFechar = 4309;
} // namespace decimal_ids

} // namespace utilities
