// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/keystroke_filter.h"

namespace lignomat {

std::u16string FilterNumericText(std::u16string_view text, bool integerOnly, char16_t separator) {
  // A character to be removed becomes the marker first, which the keep test
  // then rejects (unless the separator itself is "X").
  constexpr char16_t kMarker = u'X';
  std::u16string result;
  result.reserve(text.size());
  for (char16_t c : text) {
    if (c == u'-') c = kMarker;
    if (c == u',' || c == u'.') c = integerOnly ? kMarker : separator;
    if (c == u' ' || (c >= u'0' && c <= u'9') || c == separator) result.push_back(c);
  }
  return result;
}

}  // namespace lignomat
