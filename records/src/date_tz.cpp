// SPDX-License-Identifier: GPL-3.0-or-later
// The date library's time zones compiled from its source
// (scripts/date-source.sh), for the builds that have no package of it.
#include "tz.cpp"
