// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "numtext/exceptions.h"
#include "numtext/utf.h"

namespace lignomat {
namespace {

TEST(Utf, RoundTripsFrenchAndAstralText) {
  // The last four bytes are U+1F4DE, which lies above U+FFFF, so the UTF-16 side needs a surrogate
  // pair and the way back must join it again.
  const std::string text = "Débordement ½ \xF0\x9F\x93\x9E";
  const std::u16string wide = Utf8ToUtf16(text);
  EXPECT_EQ(wide, u"Débordement ½ \U0001F4DE");
  EXPECT_EQ(Utf16ToUtf8(wide), text);
}

TEST(Utf, MalformedBytesBecomeReplacementCharacters) {
  // The literal is split because a hex escape takes every hex digit that follows: "\xFF2" would be
  // read as one escape.
  EXPECT_EQ(Utf8ToUtf16("1\xFF"
                        "2"),
            u"1\uFFFD2");
  EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\uFFFD");            // cut short
  // One U+FFFD replaces the whole malformed sequence, two bytes here and three in the next case,
  // not one per byte.
  EXPECT_EQ(Utf8ToUtf16("\xC0\xB1"), u"\uFFFD");        // overlong "1"
  EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD");    // encoded surrogate
  EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");  // unpaired surrogate
}

TEST(Utf, WtfKeepsLoneSurrogatesInvalid) {
  EXPECT_EQ(Utf16ToWtf8(u"1\u00B75 \U0001F4DE"),
            "1\xC2\xB7"
            "5 \xF0\x9F\x93\x9E");
  // U+DC00 is packed like any three-byte code point: ED B0 80. The result fails IsValidUtf8,
  // whereas the U+FFFD that Utf16ToUtf8 writes would pass as ordinary text.
  const std::string lone = Utf16ToWtf8(
      u"6\xDC00"
      "5");
  EXPECT_EQ(lone,
            "6\xED\xB0\x80"
            "5");
  EXPECT_FALSE(IsValidUtf8(lone));
}

TEST(Utf, ValidityIsCheckedSequenceBySequence) {
  // F4 8F BF BF is U+10FFFF, the last code point; F4 90 80 80 below is the first value past it.
  for (const char* valid : {"", "6,5", "\xC2\xB7", "\xEF\xBF\xBD", "\xF4\x8F\xBF\xBF"}) {
    EXPECT_TRUE(IsValidUtf8(valid)) << valid;
  }
  for (const char* invalid : {"\xFF",
                              "6\xC0\xAE"
                              "5",
                              "\xC3", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"}) {
    EXPECT_FALSE(IsValidUtf8(invalid)) << invalid;
  }
}

// The sequence at the start only: what follows does not count.
TEST(Utf, LeadingSequenceLength) {
  // A length of 0 means either empty text or a malformed start, so a caller that steps by it must
  // handle 0 or never advance.
  const struct {
    const char* text;
    std::size_t length;
  } cases[] = {{"", 0},
               {"a\xFF", 1},
               {"\xC2\xB7\xFF", 2},
               {"\xEF\xBF\xBDz", 3},
               {"\xF0\x9F\x93\x9E", 4},
               {"\xC0\xAE", 0},
               {"\xED\xA0\x80", 0},
               {"\xC3", 0},
               {"\x80"
                "a",
                0}};
  for (const auto& test : cases) EXPECT_EQ(LeadingUtf8Length(test.text), test.length) << test.text;
}

TEST(ErrorReportText, FullStopRule) {
  EXPECT_EQ(ErrorReportText(u"Débordement en virgule flottante"), u"Débordement en virgule flottante.");
  EXPECT_EQ(ErrorReportText(u"Fin."), u"Fin.");
  // "!" (0x21) and ")" (0x29) sort below "." (0x2E), and no stop is added after them.
  EXPECT_EQ(ErrorReportText(u"Attention !"), u"Attention !");
  EXPECT_EQ(ErrorReportText(u"(voir plus haut)"), u"(voir plus haut)");
  EXPECT_EQ(ErrorReportText(u"trois /"), u"trois /.");  // "/" lies above "."
  EXPECT_EQ(ErrorReportText(u"3"), u"3.");
  EXPECT_EQ(ErrorReportText(u""), u"");
}

TEST(FailureMessage, NamesEachFailure) {
  EXPECT_EQ(FailureMessage(FloatingPointOverflow()), u"Débordement en virgule flottante");
  EXPECT_EQ(FailureMessage(InvalidFloatingPointOperation()), u"Opération en virgule flottante incorrecte");
  EXPECT_EQ(FailureMessage(std::bad_alloc()), u"Mémoire insuffisante");
  // Here the message is the exception's own what(), converted from UTF-8 to UTF-16.
  EXPECT_EQ(FailureMessage(std::runtime_error("état imprévu")), u"état imprévu");
  EXPECT_STREQ(FloatingPointOverflow().what(), "Débordement en virgule flottante");
}

}  // namespace
}  // namespace lignomat
