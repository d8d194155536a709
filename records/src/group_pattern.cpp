// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/group_pattern.h"

#include <algorithm>
#include <vector>

namespace lignomat::records {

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
// text's first characters of that length: the pattern's positions reached,
// character after character.
std::vector<bool> PrefixesMatched(std::string_view pattern, std::string_view text) {
  std::vector<bool> reached(pattern.size() + 1, false);
  const auto close = [&] {  // a star may match nothing
    for (std::size_t p = 0; p < pattern.size(); ++p)
      if (reached[p] && pattern[p] == '*') reached[p + 1] = true;
  };
  reached[0] = true;
  close();
  std::vector<bool> matched(text.size() + 1, false);
  matched[0] = reached[pattern.size()];
  std::vector<bool> next(pattern.size() + 1);
  for (std::size_t t = 0; t < text.size(); ++t) {
    next.assign(pattern.size() + 1, false);
    for (std::size_t p = 0; p < pattern.size(); ++p) {
      if (!reached[p]) continue;
      if (pattern[p] == '*')
        next[p] = true;
      else if (pattern[p] == '?' || pattern[p] == text[t])
        next[p + 1] = true;
    }
    reached.swap(next);
    close();
    matched[t + 1] = reached[pattern.size()];
  }
  return matched;
}

}  // namespace

std::optional<GroupPattern> GroupPattern::Read(std::string_view typed) {
  const std::size_t open = typed.find('{');
  const std::size_t shut = typed.find('}');
  if (open == std::string_view::npos || shut == std::string_view::npos || shut < open ||
      typed.find_first_of("{}", shut + 1) != std::string_view::npos || typed.find('{', open + 1) < shut)
    return std::nullopt;
  return GroupPattern{std::string(typed.substr(0, open)),
                      std::string(typed.substr(open + 1, shut - open - 1)),
                      std::string(typed.substr(shut + 1))};
}

std::optional<std::string_view> GroupPattern::NameIn(std::string_view value) const {
  const std::vector<bool> starts = PrefixesMatched(before, value);
  // Where `after` can begin: its reversed pattern matching the value's end.
  std::string reversedAfter(after.rbegin(), after.rend());
  std::string reversedValue(value.rbegin(), value.rend());
  const std::vector<bool> tails = PrefixesMatched(reversedAfter, reversedValue);
  for (std::size_t begin = 0; begin <= value.size(); ++begin) {
    if (!starts[begin]) continue;
    const std::vector<bool> ends = PrefixesMatched(name, value.substr(begin));
    for (std::size_t end = value.size(); end >= begin; --end) {
      if (tails[value.size() - end] && ends[end - begin]) return value.substr(begin, end - begin);
      if (end == begin) break;
    }
  }
  return std::nullopt;
}

}  // namespace lignomat::records
