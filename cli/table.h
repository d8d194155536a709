// The dimensioning table of the command line:
//   table erlang TRAFFIC... loss LOSS...
// Each TRAFFIC is a traffic as typed or a range FROM:TO:STEP (see
// decimal_range.h); each LOSS a loss target in %, as typed. The table is
// TSV: a header row ("erlang", then "LOSS %" per target), then one row per
// traffic: its text, then for each target the number of lines that the
// window's lines mode answers for those two texts. With `reached`, each count
// is followed by a column "perte" with the loss those lines reach, as the
// loss mode writes it. A pair the window refuses leaves its cells empty.
//   table erlang 5:6:1 loss 1 2   →   erlang  1 %  2 %
//                                     5       11   10
//                                     6       13   12
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numtext/format_settings.h"
#include "streams.h"

namespace lignomat::cli {

struct TableRequest {
  std::vector<std::string> traffics;  // UTF-8, ranges expanded
  std::vector<std::string> losses;    // UTF-8, as typed
};

// The request of the arguments after "table", or nothing when they do not
// read "erlang TRAFFIC... loss LOSS..." with valid ranges.
std::optional<TableRequest> ReadTableRequest(std::span<const std::string> args, char16_t separator);

// In the order of the exit codes 0, 1, 2.
enum class TableStatus { Complete, SomeRefused, SomeFailed };

// Writes the table; `report` receives each distinct refusal or failure
// once, with the first pair that met it.
TableStatus WriteTable(const TableRequest& request, bool reached, const TFormatSettings& settings,
                       BufferedOutput& out, const std::function<void(std::string_view)>& report);

}  // namespace lignomat::cli
