// SPDX-License-Identifier: GPL-3.0-or-later
#include "folded.h"

namespace lignomat::records {

// Only spaces are trimmed, not tabs; text of spaces alone gives an empty string.
std::string Folded(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string folded(text);
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const auto c = static_cast<unsigned char>(folded[i]);
    if (c >= 'A' && c <= 'Z') folded[i] = static_cast<char>(c + 32);
    // Zero past the end fails the range below, so a cut-off C3 stays.
    const auto next = i + 1 < folded.size() ? static_cast<unsigned char>(folded[i + 1]) : 0;
    // É, C3 89, becomes é, C3 A9; 97 is left out because × is no letter and would turn into ÷.
    if (c == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97) folded[++i] = static_cast<char>(next + 32);
  }
  return folded;
}

}  // namespace lignomat::records
