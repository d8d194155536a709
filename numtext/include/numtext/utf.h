// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between the UTF-8 of the outside world (arguments, pipes,
// files) and the UTF-16 in which all number text is handled.
#pragma once

#include <string>
#include <string_view>

namespace lignomat {

// Bytes that are not well-formed UTF-8 become U+FFFD, one per bad sequence.
std::u16string Utf8ToUtf16(std::string_view text);

// Whether every byte belongs to a well-formed UTF-8 sequence (no overlong
// forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The bytes of the well-formed UTF-8 sequence that starts `text` (1 to 4),
// or 0 when it starts with none (or is empty).
std::size_t LeadingUtf8Length(std::string_view text);

// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// The same, but an unpaired surrogate keeps its own three bytes (as WTF-8
// writes it), which are not valid UTF-8: text that was not valid UTF-16 stays
// recognisably invalid. For the Windows command line.
std::string Utf16ToWtf8(std::u16string_view text);

// Appends one code point (at most U+10FFFF) as UTF-16: a surrogate pair
// above U+FFFF.
void AppendUtf16(std::u16string& out, char32_t codePoint);

}  // namespace lignomat
