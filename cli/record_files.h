// SPDX-License-Identifier: GPL-3.0-or-later
// The files records reads: plain files, ".gz" ones through zlib, "-" for
// standard input. A file that cannot be opened or read throws IoError, a
// gzip stream damaged records::ReadError.
#pragma once

#include <memory>
#include <string>

#include "records/csv.h"
#include "streams.h"

namespace lignomat::cli {

// A file's name as messages give it: "-" is « l'entrée standard ».
std::string Shown(const std::string& file);

std::unique_ptr<records::ByteSource> OpenRecords(const std::string& file, Input& in);

}  // namespace lignomat::cli
