// SPDX-License-Identifier: GPL-3.0-or-later
// The page's decimal separator is the browser's language's: no option
// changes it, so a number written with the other one is told where it
// comes from.
#pragma once

#include "tables/arguments.h"

namespace lignomat::web {

inline tables::ArgumentSeparator BrowserSeparator(int separator) {
  return {static_cast<char16_t>(separator), "celui de la langue du navigateur"};
}

}  // namespace lignomat::web
