// SPDX-License-Identifier: GPL-3.0-or-later
// The window's font where Tahoma itself is missing: Wine's metric-compatible
// Tahoma (Debian's fonts-wine) keeps the layout's captions within their
// design widths.
#pragma once

namespace lignomat {

// Makes "Tahoma" available to Qt, before its font list is first read.
void ProvideTahoma();

}  // namespace lignomat
