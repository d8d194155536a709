// SPDX-License-Identifier: GPL-3.0-or-later
// The --detail report of a model: one quantity per line, with its unit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "numtext/extended.h"
#include "numtext/number_format.h"
#include "numtext/utf.h"
#include "tables/decimal_range.h"
#include "tables/number_text.h"

namespace lignomat::tables {

// Builds a text report by appending "name : value" lines, with their units, to one string. The
// other adders format their value and go through Line, which returns the report so that calls
// chain in display order. The settings are held by reference and must outlive the report; Text
// copies the lines without the last newline.
class DetailReport {
 public:
  explicit DetailReport(const NumberFormat& settings) : settings_(settings) {}
  DetailReport& Line(std::string_view name, const std::u16string& value, const char* unit) {
    text_.append(name).append(" : ").append(Utf16ToUtf8(value)).append(unit).append("\n");
    return *this;
  }
  DetailReport& Count(std::string_view name, std::uint32_t count) {
    return Line(name, WriteDecimal({count, 0}, Separator()), "");
  }
  DetailReport& Value(std::string_view name, Decimal value, const char* unit) {
    return Line(name, WriteDecimal(value, Separator()), unit);
  }
  DetailReport& Erlang(std::string_view name, double value) {
    return Line(name, tables::Erlang(value, settings_), " erlang");
  }
  // Takes a fraction, not a percentage: 0.025 is shown as about 2.5. Widening before the product
  // keeps the multiplication in Extended.
  DetailReport& Percent(std::string_view name, double fraction) {
    return Significant(name, static_cast<Extended>(fraction) * 100, " %");
  }
  DetailReport& Significant(std::string_view name, Extended value, const char* unit) {
    return Line(name, ThreeSignificantDigits(value, settings_), unit);
  }
  char16_t Separator() const { return settings_.decimalSeparator; }
  // With no line added, size() - 1 wraps to the largest size and substr returns an empty string.
  std::string Text() const { return text_.substr(0, text_.size() - 1); }

 private:
  const NumberFormat& settings_;
  std::string text_;
};

}  // namespace lignomat::tables
