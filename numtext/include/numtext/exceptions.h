// SPDX-License-Identifier: GPL-3.0-or-later
// The failures the program names. The floating-point failures that the arithmetic can meet (invalid
// operation, overflow; no division of the program can have a zero divisor) go up to the error report, which
// shows their message.
#pragma once

#include <exception>
#include <string>

namespace lignomat {

class Exception : public std::exception {
 public:
  explicit Exception(std::u16string message);
  const std::u16string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  std::u16string message_;
  std::string utf8_;
};

class FloatingPointFailure : public Exception {
 public:
  using Exception::Exception;
};

class InvalidFloatingPointOperation : public FloatingPointFailure {
 public:
  InvalidFloatingPointOperation() : FloatingPointFailure(u"Opération en virgule flottante incorrecte") {}
};

class FloatingPointOverflow : public FloatingPointFailure {
 public:
  FloatingPointOverflow() : FloatingPointFailure(u"Débordement en virgule flottante") {}
};

inline constexpr char16_t kOutOfMemoryMessage[] = u"Mémoire insuffisante";

// The message of any failure: the program's own text for its exceptions and
// for exhausted memory, the UTF-8 text of what() for anything else.
std::u16string FailureMessage(const std::exception& failure);

// The text the error report shows: the message, with a full stop appended
// when it is not empty and its last code unit lies above U+002E (a text that
// ends with ".", " ", "!", ")" and the like stays as it is).
std::u16string ErrorReportText(const std::u16string& message);

}  // namespace lignomat
