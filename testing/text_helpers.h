// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the tests: texts are compared in UTF-8 so that failures
// print readably, "." tables are mirrored into "," tables, and table rows get
// names made of their texts.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "numtext/utf.h"

namespace lignomat::testing_support {

inline std::string U8(std::u16string_view text) {
  return Utf16ToUtf8(text);
}
inline std::u16string U16(std::string_view text) {
  return Utf8ToUtf16(text);
}

// The same text with every "." replaced by ",".
inline std::string WithComma(std::string text) {
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

// A test name from a row's texts, joined by "_": letters and digits stay,
// "." becomes "p", "," "c", "-" "m", "+" "pl", a space "_", an empty text
// "empty", any other byte "x" and its two hexadecimal digits.
//   {"erlang", "0.01", ""} → "erlang_0p01_empty"     {"\t5"} → "x095"
template <class Parts>
std::string RowNameOf(const Parts& parts) {
  std::string name;
  for (std::string_view part : parts) {
    if (!name.empty()) name += '_';
    if (part.empty()) name += "empty";
    for (char c : part) {
      if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        name += c;
      } else if (const char* word = c == '.'   ? "p"
                                    : c == ',' ? "c"
                                    : c == '-' ? "m"
                                    : c == '+' ? "pl"
                                    : c == ' ' ? "_"
                                               : nullptr) {
        name += word;
      } else {
        constexpr char kHex[] = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(c);
        name += {'x', kHex[byte >> 4], kHex[byte & 15]};
      }
    }
  }
  return name;
}
inline std::string RowName(std::initializer_list<std::string_view> parts) {
  return RowNameOf(parts);
}

// A number as a name part: up to 17 significant digits.
inline std::string NumberText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace lignomat::testing_support
