/*
 * Holds a form's state in memory: setters overwrite a field's text or the checked radio, while
 * field writes and messages accumulate in call order.
 */
#include "calc/calculator_view.h"

namespace lignomat {

MemoryCalculatorView::MemoryCalculatorView() = default;

bool MemoryCalculatorView::IsChecked(Radio radio) const {
  return checked_ == radio;
}

std::u16string MemoryCalculatorView::Text(Field field) const {
  return texts_[static_cast<std::size_t>(field)];
}

void MemoryCalculatorView::SetText(Field field, const std::u16string& text) {
  texts_[static_cast<std::size_t>(field)] = text;
  // Logged even when the text is unchanged, so two writes leave two entries.
  writes_.push_back(field);
}

void MemoryCalculatorView::ShowInformation(const std::u16string& text) {
  informations_.push_back(text);
}

void MemoryCalculatorView::Check(Radio radio) {
  // Replacing the single stored value unchecks the previous radio.
  checked_ = radio;
}

}  // namespace lignomat
