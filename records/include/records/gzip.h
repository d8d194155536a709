// SPDX-License-Identifier: GPL-3.0-or-later
// Call records compressed with gzip, read through zlib as they come, as
// gzip reads them: one member or several in a row, bytes after the last
// member passed over, and a file that is no gzip at all read as it is. A
// stream cut short or damaged is a ReadError ("erreur de lecture de NAME
// (gzip) : …"), never a shorter set of calls.
#pragma once

#include <memory>
#include <string>

#include "records/csv.h"

namespace lignomat::records {

// A file's bytes as records are read from them: through gzip when its name
// ends in ".gz", as they are otherwise.
std::unique_ptr<ByteSource> Decoded(std::unique_ptr<ByteSource> file, const std::string& name);

}  // namespace lignomat::records
