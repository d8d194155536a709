// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window icon.
#pragma once

#include <QIcon>

namespace lignomat {

// The icon in its taskbar and switcher sizes (16 to 64 px; the larger ones
// are installed for the desktop's menus). An image is read from the
// resource only when its size is first drawn, and needs no decoding.
QIcon WindowIcon();

}  // namespace lignomat
