#include "table.h"

#include <algorithm>
#include <exception>
#include <set>
#include <variant>

#include "argument_text.h"
#include "calc/dimensioning.h"
#include "decimal_range.h"
#include "numtext/exceptions.h"
#include "numtext/utf.h"

namespace lignomat::cli {

namespace {

// Appends the traffics of one argument: a range, or the text itself.
bool AddTraffics(const std::string& arg, char16_t separator, std::vector<std::string>& traffics) {
  if (arg.find(':') == std::string::npos) {
    traffics.push_back(arg);
    return true;
  }
  const auto range = ExpandRange(ArgumentText(arg), separator);
  if (!range) return false;
  for (const std::u16string& traffic : *range) traffics.push_back(Utf16ToUtf8(traffic));
  return true;
}

// The cells of one pair, and what to report when they stay empty.
struct Cell {
  std::string lines;
  std::string reached;
  std::string problem;  // the message of a refusal or a failure
  bool failed = false;
};

Cell Compute(const std::string& traffic, const std::string& loss, const TFormatSettings& settings) {
  try {
    const auto answer = Dimension(ArgumentText(traffic), ArgumentText(loss), settings);
    if (const auto* refusal = std::get_if<Refusal>(&answer))
      return {"", "", Utf16ToUtf8(refusal->message), false};
    const auto& dimensioning = std::get<Dimensioning>(answer);
    return {Utf16ToUtf8(dimensioning.lines), Utf16ToUtf8(dimensioning.reachedLoss), "", false};
  } catch (const std::exception& failure) {
    return {"", "", Utf16ToUtf8(ErrorReportText(FailureMessage(failure))), true};
  }
}

std::string Header(const TableRequest& request, bool reached) {
  std::string header = "erlang";
  for (const std::string& loss : request.losses) {
    header.append("\t").append(loss).append(" %");
    if (reached) header.append("\tperte");
  }
  return header + "\n";
}

}  // namespace

std::optional<TableRequest> ReadTableRequest(std::span<const std::string> args, char16_t separator) {
  const auto lossWord = std::find(args.begin(), args.end(), "loss");
  if (args.empty() || args.front() != "erlang" || lossWord == args.end()) return std::nullopt;
  TableRequest request;
  for (auto arg = args.begin() + 1; arg != lossWord; ++arg) {
    if (!AddTraffics(*arg, separator, request.traffics)) return std::nullopt;
  }
  request.losses.assign(lossWord + 1, args.end());
  if (request.traffics.empty() || request.losses.empty()) return std::nullopt;
  return request;
}

TableStatus WriteTable(const TableRequest& request, bool reached, const TFormatSettings& settings,
                       BufferedOutput& out, const std::function<void(std::string_view)>& report) {
  std::set<std::string> reported;
  TableStatus status = TableStatus::Complete;
  out.Append(Header(request, reached));
  for (const std::string& traffic : request.traffics) {
    std::string row = traffic;
    for (const std::string& loss : request.losses) {
      const Cell cell = Compute(traffic, loss, settings);
      row.append("\t").append(cell.lines);
      if (reached) row.append("\t").append(cell.reached);
      if (cell.problem.empty()) continue;
      status = std::max(status, cell.failed ? TableStatus::SomeFailed : TableStatus::SomeRefused);
      if (reported.insert(cell.problem).second)
        report(traffic + " erlang à " + loss + " % : " + cell.problem);
    }
    out.Append(row + "\n");
  }
  return status;
}

}  // namespace lignomat::cli
