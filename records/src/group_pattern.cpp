// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/group_pattern.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lignomat::records {

// Wildcard matching, and finding which part of a value a pattern names. Matches walks one pattern
// with a single retry point, while Read cuts a typed pattern at its braces into the three parts
// NameIn uses. NameIn asks Matched which prefixes fit before and which suffixes fit after, then
// looks for a middle that name accepts. It refills starts_, tails_ and ends_ as it goes, so each
// holds results for the value at hand only.
bool Matches(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last star takes one more character and the rest is tried again: "*ab" on
      // "aab" fails at the second a, resumes at 1 and matches there.
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

namespace {

// For each length from 0 to the text's, whether the pattern matches the
// text's first characters of that length (with `backwards`, the last
// characters, the pattern read from its end): the pattern's positions
// reached, character after character, as bits.
void Matched(std::string_view pattern, std::string_view text, bool backwards, std::vector<char>& matched) {
  const std::size_t size = pattern.size();
  const auto at = [&](std::size_t p) { return backwards ? pattern[size - 1 - p] : pattern[p]; };
  const auto close = [&](std::uint64_t reached) {  // a star may match nothing
    // Bit p stands for p pattern characters used up, so bit size is the full match and a pattern
    // may have 63 characters at most. Going upwards lets one pass cross a run of stars: "**" turns
    // bit 0 into bits 0, 1 and 2.
    for (std::size_t p = 0; p < size; ++p)
      if ((reached >> p & 1) && at(p) == '*') reached |= std::uint64_t{1} << (p + 1);
    return reached;
  };
  std::uint64_t reached = close(1);
  matched.assign(text.size() + 1, 0);
  matched[0] = reached >> size & 1;
  // Once no position is reached the rest stays 0 from the assign.
  for (std::size_t t = 0; t < text.size() && reached != 0; ++t) {
    const char c = backwards ? text[text.size() - 1 - t] : text[t];
    std::uint64_t next = 0;
    for (std::size_t p = 0; p < size; ++p) {
      if (!(reached >> p & 1)) continue;
      if (at(p) == '*')
        next |= std::uint64_t{1} << p;
      else if (at(p) == '?' || at(p) == c)
        next |= std::uint64_t{1} << (p + 1);
    }
    reached = close(next);
    matched[t + 1] = reached >> size & 1;
  }
}

}  // namespace

std::optional<GroupPattern> GroupPattern::Read(std::string_view typed) {
  const std::size_t open = typed.find('{');
  const std::size_t shut = typed.find('}');
  if (open == std::string_view::npos || shut == std::string_view::npos || shut < open ||
      typed.find_first_of("{}", shut + 1) != std::string_view::npos || typed.find('{', open + 1) < shut ||
      std::max({open, shut - open - 1, typed.size() - shut - 1}) > kMostCharacters)
    return std::nullopt;
  GroupPattern pattern;
  pattern.before = typed.substr(0, open);
  pattern.name = typed.substr(open + 1, shut - open - 1);
  pattern.after = typed.substr(shut + 1);
  return pattern;
}

std::optional<std::string_view> GroupPattern::NameIn(std::string_view value) const {
  Matched(before, value, false, starts_);
  Matched(after, value, true, tails_);
  for (std::size_t begin = 0; begin <= value.size(); ++begin) {
    if (!starts_[begin]) continue;
    Matched(name, value.substr(begin), false, ends_);
    // The earliest start wins, then the longest name: "SIP/{*}-*" on "SIP/trunk-a-01" gives
    // "trunk-a". The name may be empty, and the view returned points into value.
    for (std::size_t end = value.size() + 1; end-- > begin;)
      if (tails_[value.size() - end] && ends_[end - begin]) return value.substr(begin, end - begin);
  }
  return std::nullopt;
}

}  // namespace lignomat::records
