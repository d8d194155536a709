// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/shown.h"

#include "numtext/utf.h"

namespace lignomat::records {

// Copies text for display one UTF-8 character at a time, with "?" for a control byte other than
// tab or where no character length is found; from 60 bytes on, remaining text becomes "…".
std::string Shown(std::string_view text) {
  constexpr std::size_t kShownBytes = 60;
  std::string shown;
  for (std::size_t i = 0; i < text.size() && shown.size() < kShownBytes;) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c >= 0x20 || c == '\t' ? LeadingUtf8Length(text.substr(i)) : 0;
    shown += length > 0 ? text.substr(i, length) : "?";
    i += length > 0 ? length : 1;
    if (shown.size() >= kShownBytes && i < text.size()) shown += "…";
  }
  return shown;
}

}  // namespace lignomat::records
