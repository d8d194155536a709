// SPDX-License-Identifier: GPL-3.0-or-later
// The keystroke filter on any text: the result holds only spaces, digits and
// the separator, is never longer than the text, keeps the order of what it
// keeps, and filtering it again changes nothing.
#include <cstdint>

#include "fuzz_support.h"
#include "numtext/keystroke_filter.h"

using namespace lignomat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Bytes bytes(data, size);
  const std::uint8_t mode = bytes.Byte();
  const bool integerOnly = (mode & 1) != 0;
  const char16_t separator = fuzz::Separator(mode >> 1);
  const std::u16string text = bytes.Units();
  const std::u16string filtered = FilterNumericText(text, integerOnly, separator);

  fuzz::Check(filtered.size() <= text.size(), "the filter lengthened the text");
  std::size_t from = 0;
  for (char16_t c : filtered) {
    fuzz::Check(c == u' ' || (c >= u'0' && c <= u'9') || c == separator, "a character that should be gone");
    // Each kept character comes from the text, in order: itself, a comma or
    // full stop turned into the separator, or (with "X" as the separator,
    // the filter's own marker) anything the filter marks.
    auto source = [&](char16_t original) {
      if (original == c) return true;
      if (c != separator) return false;
      return original == u',' || original == u'.' || (separator == u'X' && original == u'-');
    };
    while (from < text.size() && !source(text[from])) ++from;
    fuzz::Check(from < text.size(), "a character the text did not have, or out of order");
    ++from;
  }
  // Filtering again changes nothing, unless the separator is the minus sign,
  // which a second pass removes like any minus sign.
  if (separator != u'-') {
    fuzz::Check(FilterNumericText(filtered, integerOnly, separator) == filtered,
                "filtering twice changed the text");
  }
  return 0;
}
