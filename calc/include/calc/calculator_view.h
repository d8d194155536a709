// What the calculations need of the window: the texts of its six numeric
// fields, the state of the mode radio buttons, and the information message.
// The window implements it; the command line and the tests use
// MemoryCalculatorView.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace lignomat {

enum class Field { TxtErlang, TxtBlocking, TxtLines, EdErlang, EdAppels, EdDuree };
enum class Radio { RadioErlang, RadioBlocking, RadioLines };

// The messages of the calculations, exactly as the user reads them.
namespace messages {
inline constexpr char16_t kBadValue[] = u"Saisie de valeur incorrecte !";
inline constexpr char16_t kLinesRange[] = u"Le nombre de ligne doit être entre 1 et 180.";
inline constexpr char16_t kLinesWhole[] = u"Le nombre de ligne doit être un entier entre 1 et 180.";
inline constexpr char16_t kLossRange[] = u"Le % de perte doit être entre 0.01 et 99.99 .";
inline constexpr char16_t kTrafficRange[] = u"Le trafic en erlang doit être entre 0.01 et 180.";
}  // namespace messages

class CalculatorView {
 public:
  virtual ~CalculatorView() = default;
  virtual bool IsChecked(Radio radio) const = 0;
  virtual std::u16string Text(Field field) const = 0;
  virtual void SetText(Field field, const std::u16string& text) = 0;
  // Shows the text in the modal "Informations" window; returns once closed.
  virtual void ShowInformation(const std::u16string& text) = 0;
};

// Fields and radio buttons held in memory; records every write and message.
class MemoryCalculatorView : public CalculatorView {
 public:
  MemoryCalculatorView();

  bool IsChecked(Radio radio) const override;
  std::u16string Text(Field field) const override;
  void SetText(Field field, const std::u16string& text) override;
  void ShowInformation(const std::u16string& text) override;

  // Checks one radio button and unchecks the other two.
  void Check(Radio radio);

  const std::vector<Field>& Writes() const { return writes_; }
  const std::vector<std::u16string>& Informations() const { return informations_; }

 private:
  std::array<std::u16string, 6> texts_;
  Radio checked_ = Radio::RadioLines;
  std::vector<Field> writes_;
  std::vector<std::u16string> informations_;
};

}  // namespace lignomat
