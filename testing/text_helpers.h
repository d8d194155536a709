// Helpers shared by the tests: texts are compared in UTF-8 so that failures
// print readably, and "." tables are mirrored into "," tables.
#pragma once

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

}  // namespace lignomat::testing_support
