// SPDX-License-Identifier: GPL-3.0-or-later
// How the command line writes the quantities it computes beyond the
// window's fields, with the separator in force.
#pragma once

#include <cstdint>
#include <string>

#include "numtext/extended.h"
#include "numtext/number_format.h"

namespace lignomat::tables {

// A positive value to 3 significant digits: 1,95 ; 0,0452 ; 0,00712 ; 16,2
// (a loss in %, say), in at most 18 decimals; below that, in the scientific
// form 2,09E-23. The number of decimals is found by scaling in extended, the
// same on every platform. Zero (and what is not positive) is 0.
std::u16string ThreeSignificantDigits(Extended value, const NumberFormat& settings);

// Thousandths of an erlang with 3 decimals: 10655 → "10,655".
std::u16string Thousandths(std::uint64_t value, char16_t separator);

// Erlang rounded to 3 decimals: 11,076.
std::u16string Erlang(double value, const NumberFormat& settings);

}  // namespace lignomat::tables
