// SPDX-License-Identifier: GPL-3.0-or-later
// The arguments after a plan's word: its options first ("--name…", up to
// one that is none, or "--", which ends them), then its values.
#pragma once

#include <span>
#include <string>

namespace lignomat::plans {

// The options at the front of `args`, which keeps what follows them.
inline std::span<const std::string> TakeOptions(std::span<const std::string>& args) {
  std::size_t count = 0;
  while (count < args.size() && args[count].starts_with("--") && args[count] != "--") ++count;
  const std::span<const std::string> options = args.first(count);
  args = args.subspan(count < args.size() && args[count] == "--" ? count + 1 : count);
  return options;
}

}  // namespace lignomat::plans
