// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/group_pattern.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace lignomat::records {
namespace {

// The name starts as early as the pattern lets it and runs as far as it
// can; a value that does not match names none.
TEST(GroupPattern, TheNameBetweenTheBraces) {
  struct Case {
    std::string_view pattern, value;
    std::optional<std::string_view> name;
  };
  for (const Case& c : {
           Case{"*/{*}-*", "PJSIP/orange-0000a1b2", "orange"},
           Case{"*/{*}-*", "SIP/trunk-a-0001", "trunk-a"},
           Case{"*/{*}-*", "Local/100@from-internal-00000001;1", "100@from-internal"},
           Case{"*/{*}/*", "PJSIP/trunk_2/0612345678", "trunk_2"},
           Case{"*/{*}/*", "a/b/c/d", "b/c"},
           Case{"{*}", "", ""},
           Case{"gw{??}*", "gw07-paris", "07"},
           Case{"gw{??}*", "gw7", std::nullopt},
           Case{"*/{*}-*", "DAHDI/1", std::nullopt},
           Case{"SIP/{op?}-*", "SIP/op1-00f2", "op1"},
           Case{"SIP/{op?}-*", "SIP/op22-00f2", std::nullopt},
           Case{"{*}@*", "1001@ctx@x", "1001@ctx"},
       }) {
    const auto pattern = GroupPattern::Read(c.pattern);
    ASSERT_TRUE(pattern) << c.pattern;
    EXPECT_EQ(pattern->NameIn(c.value), c.name) << c.pattern << " " << c.value;
    EXPECT_EQ(pattern->NameIn(c.value), c.name) << "again: " << c.pattern << " " << c.value;
  }
}

// Many values one after the other through the same pattern: nothing kept
// from one to the next changes a name.
TEST(GroupPattern, TheSameNameForAValueSeenBefore) {
  const auto pattern = GroupPattern::Read("*/{*}-*");
  ASSERT_TRUE(pattern);
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 300; ++i) {
      // Appended piece by piece: GCC 12 warns of an overlap that is none in
      // "…" + std::to_string(…) under MinGW at -O3.
      const std::string trunk = std::string("t").append(std::to_string((i * 37 + round) % 300));
      const std::string value = std::string("PJSIP/").append(trunk).append("-").append(std::to_string(i));
      EXPECT_EQ(pattern->NameIn(value), std::optional<std::string_view>(trunk)) << value;
      EXPECT_EQ(pattern->NameIn(trunk), std::nullopt) << trunk;
    }
  }
}

TEST(GroupPattern, OnePairOfBracesInOrder) {
  const std::string tooLong = std::string(GroupPattern::kMostCharacters + 1, '?') + "{*}";
  for (std::string_view typed : {"*/*-*", "*/{*-*", "*/}*{-*", "{a}{b}", "{{a}}", "a}b{c}", tooLong.c_str()})
    EXPECT_FALSE(GroupPattern::Read(typed)) << typed;
  EXPECT_TRUE(GroupPattern::Read(std::string(GroupPattern::kMostCharacters, '?') + "{*}"));
  const auto read = GroupPattern::Read("SIP/{*}-*");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->before, "SIP/");
  EXPECT_EQ(read->name, "*");
  EXPECT_EQ(read->after, "-*");
}

}  // namespace
}  // namespace lignomat::records
