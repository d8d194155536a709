// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/exceptions.h"

#include <new>
#include <utility>

#include "numtext/utf.h"

namespace lignomat {

// Holds a failure's message in UTF-16 and UTF-8 and turns exceptions into text for the user. The
// UTF-8 copy is made from message_, since the parameter has been moved from, so message_ must be
// declared first.
Exception::Exception(std::u16string message) : message_(std::move(message)), utf8_(Utf16ToUtf8(message_)) {}

std::u16string FailureMessage(const std::exception& failure) {
  if (const auto* own = dynamic_cast<const Exception*>(&failure)) return own->Message();
  if (dynamic_cast<const std::bad_alloc*>(&failure)) return kOutOfMemoryMessage;
  return Utf8ToUtf16(failure.what());
}

std::u16string ErrorReportText(const std::u16string& message) {
  std::u16string text = message;
  if (!text.empty() && text.back() > u'.') text.push_back(u'.');
  return text;
}

}  // namespace lignomat
