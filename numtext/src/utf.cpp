// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/utf.h"

#include <cstdint>

namespace lignomat {

namespace {

// Converts text between UTF-8 and UTF-16 and checks UTF-8. All reading of UTF-8 goes through one
// decoder; its callers drop the bytes it reports as taken and call it again, so the check and the
// conversion agree on what is ill-formed. Writing from UTF-16 is one shared routine with a flag
// for unpaired surrogates. Conversion does not stop at bad input: it puts U+FFFD there, unless the
// flag keeps the surrogate.
constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// One sequence of UTF-8 at the start of `text`: its code point and how many
// bytes it takes; an ill-formed sequence takes the bytes that belong to it
// and is marked so.
struct Decoded {
  char32_t codePoint;
  std::size_t length;
  bool wellFormed;
};

// Needs a non-empty `text`, as it reads the first byte unchecked. It takes at least one byte, so
// the callers' loops end.
Decoded DecodeOne(std::string_view text) {
  const auto b0 = static_cast<std::uint8_t>(text[0]);
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if (b0 < 0x80) return {b0, 1, true};
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, cp = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, cp = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, cp = b0 & 0x07, minimum = 0x10000;
  } else {
    return {kReplacement, 1, false};
  }
  std::size_t taken = 1;
  // Stops before the first byte that is no continuation: E2 41 takes only E2, and 41 is then
  // decoded as "A".
  while (taken < length && taken < text.size() && (static_cast<std::uint8_t>(text[taken]) & 0xC0) == 0x80) {
    cp = (cp << 6) | (static_cast<std::uint8_t>(text[taken]) & 0x3F);
    ++taken;
  }
  // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80. ED A0 80 gives the
  // surrogate 0xD800 and is refused too.
  const bool wellFormed =
      taken == length && cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
  return {wellFormed ? cp : kReplacement, taken, wellFormed};
}

std::string Utf16To8(std::u16string_view text, bool keepLoneSurrogates) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // D83D DCDE gives 0x10000 + (0x3D << 10) + 0xDE = 0x1F4DE.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF && !keepLoneSurrogates) {
      cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace

void AppendUtf16(std::u16string& out, char32_t codePoint) {
  if (codePoint < 0x10000) {
    out.push_back(static_cast<char16_t>(codePoint));
  } else {
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
  }
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for the whole result: no sequence yields more UTF-16 units than it has bytes.
  out.reserve(text.size());
  while (!text.empty()) {
    const Decoded decoded = DecodeOne(text);
    AppendUtf16(out, decoded.codePoint);
    text.remove_prefix(decoded.length);
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const Decoded decoded = DecodeOne(text);
    if (!decoded.wellFormed) return false;
    text.remove_prefix(decoded.length);
  }
  return true;
}

std::size_t LeadingUtf8Length(std::string_view text) {
  if (text.empty()) return 0;
  const Decoded decoded = DecodeOne(text);
  return decoded.wellFormed ? decoded.length : 0;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  return Utf16To8(text, false);
}

// A lone 0xD800 becomes ED A0 80, which IsValidUtf8 refuses and Utf8ToUtf16 turns into U+FFFD.
std::string Utf16ToWtf8(std::u16string_view text) {
  return Utf16To8(text, true);
}

}  // namespace lignomat
