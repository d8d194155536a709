// SPDX-License-Identifier: GPL-3.0-or-later
// The calculations on any field texts: each answers with a result text or
// one of its messages, or fails with a floating-point failure, and
// within a time bound. Then the fast searches against the literal ones on
// accepted inputs, wherever the literal search is cheap.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <variant>

#include "calc/calculators.h"
#include "calc/searches.h"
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

// The calculators by the choice byte, on three field texts: the traffic
// (or the calls), the loss (or the duration) and the lines.
constexpr std::size_t TextOf(Field field) {
  switch (field) {
    case Field::Calls:
    case Field::Traffic:
      return 0;
    case Field::Duration:
    case Field::Loss:
      return 1;
    case Field::Lines:
      break;
  }
  return 2;
}

void CheckCalculations(fuzz::Bytes& bytes) {
  const std::uint8_t choice = bytes.Byte();
  const NumberFormat settings{fuzz::Separator(choice >> 2)};
  std::array<std::u16string, 3> fields;
  for (std::u16string& field : fields) field = Utf8ToUtf16(bytes.Until('\t'));
  const Calculator& calculator = kCalculators[choice % kCalculators.size()];
  try {
    const Answer answer =
        calculator.calculate(fields[TextOf(calculator.first)], fields[TextOf(calculator.second)], settings);
    if (const auto* refusal = std::get_if<Refusal>(&answer)) {
      fuzz::Check(IsMessage(refusal->message), "an unknown message");
      fuzz::Check(calculator.first != Field::Calls || refusal->message == messages::kBadValue,
                  "the traffic of calls gave a range message");
    } else {
      fuzz::Check(!std::get<std::u16string>(answer).empty(), "an empty result");
    }
  } catch (const FloatingPointFailure&) {  // the floating-point failures, for the error report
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
