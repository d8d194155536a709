// SPDX-License-Identifier: GPL-3.0-or-later
// How the command line hands a field to the calculations.
#pragma once

#include <string>
#include <string_view>

#include "numtext/utf.h"

namespace lignomat::tables {

// A field as typed, in UTF-16. Bytes that are not valid UTF-8 make an empty
// text, which is not a number whatever the decimal separator.
inline std::u16string ArgumentText(std::string_view field) {
  return IsValidUtf8(field) ? Utf8ToUtf16(field) : std::u16string();
}

}  // namespace lignomat::tables
