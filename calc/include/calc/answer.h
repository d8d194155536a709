// SPDX-License-Identifier: GPL-3.0-or-later
// What a calculation answers: the text of the computed quantity, or a
// refusal with the message the user reads, exactly as shown.
#pragma once

#include <string>
#include <variant>

namespace lignomat {

namespace messages {
inline constexpr char16_t kBadValue[] = u"Saisie de valeur incorrecte !";
inline constexpr char16_t kLinesRange[] = u"Le nombre de ligne doit être entre 1 et 180.";
inline constexpr char16_t kLinesWhole[] = u"Le nombre de ligne doit être un entier entre 1 et 180.";
inline constexpr char16_t kLossRange[] = u"Le % de perte doit être entre 0.01 et 99.99 .";
inline constexpr char16_t kTrafficRange[] = u"Le trafic en erlang doit être entre 0.01 et 180.";
}  // namespace messages

// A text that is not a number, or a value out of range: nothing is
// computed, and the message says why.
struct Refusal {
  std::u16string message;
  bool operator==(const Refusal&) const = default;
};

// The result text, or the refusal.
using Answer = std::variant<std::u16string, Refusal>;

}  // namespace lignomat
