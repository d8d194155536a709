// SPDX-License-Identifier: GPL-3.0-or-later
// A field as a message shows it.
#pragma once

#include <string>
#include <string_view>

namespace lignomat::records {

// At most 60 bytes of a field, valid UTF-8 (other bytes and control
// characters but the tab shown as "?"), "…" after a cut.
std::string Shown(std::string_view text);

}  // namespace lignomat::records
