// SPDX-License-Identifier: GPL-3.0-or-later
// The part of a value that names a call's group (--group=COL:PATTERN): the
// pattern is written as --where's ("*" any run of characters, "?" any one)
// with the name's part between braces. The name starts as early as the
// pattern allows and runs as far as it allows:
//   */{*}-*  on  PJSIP/orange-0000a1b2        →  orange
//   */{*}-*  on  SIP/trunk-a-0001             →  trunk-a
//   */{*}/*  on  PJSIP/trunk_2/0612345678     →  trunk_2
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lignomat::records {

// "*" for any run of characters, "?" for any one: whether all of `text`
// matches.
bool Matches(std::string_view pattern, std::string_view text);

struct GroupPattern {
  static constexpr std::size_t kMostCharacters = 63;

  std::string before;  // what comes before the name, the name, what follows
  std::string name;
  std::string after;

  // The pattern as typed, braces included; none without exactly one pair of
  // braces, the opening one first, or with a part beyond kMostCharacters.
  static std::optional<GroupPattern> Read(std::string_view typed);
  // The name in `value`; none when the value does not match.
  std::optional<std::string_view> NameIn(std::string_view value) const;

 private:
  // Where each part matches, kept from one value to the next.
  mutable std::vector<char> starts_, tails_, ends_;
};

}  // namespace lignomat::records
