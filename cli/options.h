// SPDX-License-Identifier: GPL-3.0-or-later
// The options of the command line written "--name=value".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lignomat::cli {

// The value of "--name=value" when the option is that name; nothing otherwise.
inline std::optional<std::string> OptionValue(std::string_view option, std::string_view name) {
  if (!option.starts_with("--") || !option.substr(2).starts_with(name) || option.size() <= name.size() + 2 ||
      option[name.size() + 2] != '=')
    return std::nullopt;
  return std::string(option.substr(name.size() + 3));
}

}  // namespace lignomat::cli
