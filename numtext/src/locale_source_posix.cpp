// SPDX-License-Identifier: GPL-3.0-or-later
#include <langinfo.h>
#include <locale.h>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string_view>

#include "numtext/locale_source.h"
#include "numtext/utf.h"

namespace lignomat::locale_source {

namespace {

// Finds which locale applies and what its decimal separator is, using environment variables,
// system configuration files and the C library's locale objects. Each thread keeps its own current
// locale name, filled from the environment on first use and replaced by SetThreadLocale.
// DecimalSeparatorOf opens a temporary locale object for a name and decodes its radix string under
// it, so the process-wide locale is not changed.
const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

std::optional<LocaleId>& ThreadLocaleSlot() {
  thread_local std::optional<LocaleId> slot;
  return slot;
}

// Owns a locale_t for the numeric and character conventions of a name.
class LocaleHandle {
 public:
  explicit LocaleHandle(const LocaleId& name)
      : handle_(newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, name.c_str(), nullptr)) {}
  ~LocaleHandle() {
    if (handle_ != nullptr) freelocale(handle_);
  }
  // A copy would free the same locale_t twice.
  LocaleHandle(const LocaleHandle&) = delete;
  LocaleHandle& operator=(const LocaleHandle&) = delete;
  locale_t get() const { return handle_; }

 private:
  locale_t handle_;
};

// Decodes a string of the locale's own character set into UTF-16.
std::optional<std::u16string> DecodeInLocale(const char* text, locale_t locale) {
  // mbrtowc decodes by the calling thread's locale, so that is switched for the loop; failures
  // break out instead of returning so that the previous one is restored below.
  const locale_t previous = uselocale(locale);
  std::u16string out;
  std::mbstate_t state{};
  const char* p = text;
  std::size_t left = std::char_traits<char>::length(text);
  bool ok = true;
  while (left > 0) {
    wchar_t wc = 0;
    const std::size_t used = std::mbrtowc(&wc, p, left, &state);
    // Invalid, cut-off and null characters all fail the decoding; a result of 0 would also never
    // advance the loop.
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2) || used == 0) {
      ok = false;
      break;
    }
    AppendUtf16(out, static_cast<char32_t>(wc));
    p += used;
    left -= used;
  }
  uselocale(previous);
  if (!ok) return std::nullopt;
  return out;
}

std::string Unquote(std::string value) {
  while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
  // Trailing spaces and carriage returns are gone by now, so a closing quote is last; the size
  // test keeps a lone quote from counting as both ends.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// The start of a small configuration file (its first 64 KiB), read with the
// C library: the C++ streams would cost the program's start its locale
// set-up.
std::optional<std::string> ReadConfigurationFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string text(64 * 1024, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  return text;
}

}  // namespace

LocaleId UserDefaultLocale() {
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    if (const char* value = NonEmptyEnv(name)) return value;
  }
  return "C";
}

// The first file that sets one of the three names to something non-empty decides. Within it LC_ALL
// beats LC_NUMERIC, which beats LANG, whatever the line order, and a repeated name keeps its last
// value.
LocaleId SystemDefaultLocaleFrom(const std::vector<std::string>& files) {
  for (const std::string& path : files) {
    const std::optional<std::string> text = ReadConfigurationFile(path);
    if (!text) continue;
    std::string lcAll, lcNumeric, lang;
    for (std::size_t begin = 0; begin < text->size();) {
      // A last line without a newline ends at the text's size, because find then gives npos.
      const std::size_t end = std::min(text->find('\n', begin), text->size());
      const std::string_view line = std::string_view(*text).substr(begin, end - begin);
      begin = end + 1;
      const auto start = line.find_first_not_of(" \t");
      if (start == std::string_view::npos || line[start] == '#') continue;
      const auto equals = line.find('=', start);
      if (equals == std::string_view::npos) continue;
      // The key runs right up to the equals sign, so LANG followed by a space, or export LANG,
      // matches nothing.
      const std::string_view key = line.substr(start, equals - start);
      const std::string value = Unquote(std::string(line.substr(equals + 1)));
      if (key == "LC_ALL") lcAll = value;
      if (key == "LC_NUMERIC") lcNumeric = value;
      if (key == "LANG") lang = value;
    }
    for (const std::string* value : {&lcAll, &lcNumeric, &lang}) {
      if (!value->empty()) return *value;
    }
  }
  return "C";
}

LocaleId SystemDefaultLocale() {
  return SystemDefaultLocaleFrom({"/etc/default/locale", "/etc/locale.conf"});
}

LocaleId GetThreadLocale() {
  auto& slot = ThreadLocaleSlot();
  if (!slot) slot = UserDefaultLocale();
  return *slot;
}

void SetThreadLocale(const LocaleId& locale) {
  ThreadLocaleSlot() = locale;
}

bool IsValidLocale(const LocaleId& locale) {
  return LocaleHandle(locale).get() != nullptr;
}

std::optional<std::u16string> DecimalSeparatorOf(const LocaleId& locale) {
  const LocaleHandle handle(locale);
  if (handle.get() == nullptr) return std::nullopt;
  // The string belongs to the locale object, so handle must outlive the decoding.
  const char* radix = nl_langinfo_l(RADIXCHAR, handle.get());
  if (radix == nullptr) return std::nullopt;
  return DecodeInLocale(radix, handle.get());
}

}  // namespace lignomat::locale_source
