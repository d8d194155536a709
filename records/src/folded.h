// SPDX-License-Identifier: GPL-3.0-or-later
// Column names as compared.
#pragma once

#include <string>
#include <string_view>

namespace lignomat::records {

// Without surrounding spaces, in lower case (ASCII, and the Latin-1
// capitals of UTF-8: « DÉBUT » is « début »).
std::string Folded(std::string_view text);

}  // namespace lignomat::records
