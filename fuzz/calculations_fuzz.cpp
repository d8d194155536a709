// Both calculations on any field texts: each answers with its result field's
// text or one of its messages, or fails with a floating-point failure, and
// within a time bound. Then the fast searches against the literal ones on
// accepted inputs, wherever the literal search is cheap.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <variant>

#include "calc/lines_panel.h"
#include "calc/searches.h"
#include "calc/traffic.h"
#include "fuzz_support.h"
#include "numtext/exceptions.h"
#include "numtext/utf.h"

using namespace lignomat;

namespace {

bool IsMessage(const std::u16string& text) {
  for (const char16_t* message : {messages::kBadValue, messages::kLinesRange, messages::kLinesWhole,
                                  messages::kLossRange, messages::kTrafficRange}) {
    if (text == message) return true;
  }
  return false;
}

constexpr std::array<LinesField, 3> kResultField{LinesField::TxtErlang, LinesField::TxtBlocking,
                                                 LinesField::TxtLines};

void CheckCalculations(fuzz::Bytes& bytes) {
  const std::uint8_t choice = bytes.Byte();
  const TFormatSettings settings{fuzz::Separator(choice >> 2)};
  const std::u16string first = Utf8ToUtf16(bytes.Until('\t'));
  const std::u16string second = Utf8ToUtf16(bytes.Until('\t'));
  const std::u16string third = Utf8ToUtf16(bytes.Until('\t'));
  try {
    if (choice % 4 == 3) {
      const TrafficAnswer answer = CalculateTraffic({.EdAppels = first, .EdDuree = second}, settings);
      if (const auto* information = std::get_if<Information>(&answer))
        fuzz::Check(information->text == messages::kBadValue, "the traffic panel gave a range message");
      return;
    }
    const auto mode = static_cast<LinesMode>(choice % 4);
    const LinesPanelAnswer answer = CalculateLinesPanel(mode, {first, second, third}, settings);
    if (const auto* information = std::get_if<Information>(&answer)) {
      fuzz::Check(IsMessage(information->text), "an unknown message");
    } else {
      const auto& result = std::get<FieldText>(answer);
      fuzz::Check(result.field == kResultField[static_cast<std::size_t>(mode)],
                  "a result for the wrong field");
      fuzz::Check(!result.text.empty(), "an empty result");
    }
  } catch (const EMathError&) {  // the floating-point failures, for the error report
  }
}

// A double from `n` bytes spread over [low, high].
double Within(fuzz::Bytes& bytes, double low, double high) {
  return low + (high - low) * static_cast<double>(bytes.Number(4)) / 4294967295.0;
}

void CheckSearches(fuzz::Bytes& bytes) {
  const double lines = 1 + bytes.Byte() % 180;
  const double loss = Within(bytes, 0.01, 99.99);
  const double erlang = Within(bytes, 0.01, 180);
  fuzz::Check(FindLines(erlang, loss) == FindLinesReference(erlang, loss), "the lines searches disagree");
  // The literal erlang search takes about 20 trials per erlang of its result.
  const Extended fast = FindErlang(lines, loss);
  if (20 * static_cast<double>(fast) * lines < 2e5)
    fuzz::Check(fast == FindErlangReference(lines, loss), "the erlang searches disagree");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Bytes searches(data, size);
  CheckSearches(searches);
  fuzz::Bytes fields(data, size);
  CheckCalculations(fields);
  return 0;
}
