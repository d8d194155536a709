// What a calculation answers when it does not compute: the information
// message the user reads, exactly as shown.
#pragma once

#include <string>

namespace lignomat {

namespace messages {
inline constexpr char16_t kBadValue[] = u"Saisie de valeur incorrecte !";
inline constexpr char16_t kLinesRange[] = u"Le nombre de ligne doit être entre 1 et 180.";
inline constexpr char16_t kLinesWhole[] = u"Le nombre de ligne doit être un entier entre 1 et 180.";
inline constexpr char16_t kLossRange[] = u"Le % de perte doit être entre 0.01 et 99.99 .";
inline constexpr char16_t kTrafficRange[] = u"Le trafic en erlang doit être entre 0.01 et 180.";
}  // namespace messages

// A refusal: the text for the modal "Informations" window. No field changes.
struct Information {
  std::u16string text;
  bool operator==(const Information&) const = default;
};

}  // namespace lignomat
