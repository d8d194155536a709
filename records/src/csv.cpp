// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/csv.h"

#include <algorithm>
#include <array>

#include "numtext/utf.h"

namespace lignomat::records {

namespace {

constexpr std::size_t kBlockBytes = 1 << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

CsvReader::CsvReader(ByteSource& source, std::optional<char> delimiter)
    : source_(source), delimiter_(delimiter.value_or(',')), delimiterKnown_(delimiter.has_value()) {}

CsvReader::Filled CsvReader::Fill() {
  if (atEnd_) return Filled::End;
  if (position_ > 0) {
    buffer_.erase(0, position_);
    position_ = 0;
  }
  const std::size_t held = buffer_.size();
  buffer_.resize(held + kBlockBytes);
  const std::size_t read = source_.Read(buffer_.data() + held, kBlockBytes);
  if (read == ByteSource::kWaiting) {
    buffer_.resize(held);
    waiting_ = true;
    return Filled::Waiting;
  }
  buffer_.resize(held + read);
  bytesRead_ += read;
  atEnd_ = read == 0;
  return atEnd_ ? Filled::End : Filled::Read;
}

// The byte-order mark passed, then the first line held for the delimiter
// to be found in it.
bool CsvReader::Start() {
  Filled filled = Filled::Read;
  if (stage_ == Stage::ByteOrderMark) {
    while (buffer_.size() < kByteOrderMark.size() && (filled = Fill()) == Filled::Read) {
    }
    if (filled == Filled::Waiting) return false;
    if (std::string_view(buffer_).starts_with(kByteOrderMark)) position_ = kByteOrderMark.size();
    stage_ = Stage::Delimiter;
  }
  if (!delimiterKnown_) {
    while ((FirstLineEnd() == std::string::npos || ProbeEnd() == std::string::npos) &&
           (filled = Fill()) == Filled::Read) {
    }
    if (filled == Filled::Waiting) return false;
    json_ = LooksLikeJsonLines(std::min(ProbeEnd(), buffer_.size()));
    if (!json_) DetectDelimiter();
  }
  stage_ = Stage::Records;
  return true;
}

// Where the first line ends (quotes may hold line ends), at most
// kMaxRecordBytes on: npos while more bytes could show it. The delimiter is
// found in these bytes alone, however many more are held.
std::size_t CsvReader::FirstLineEnd() const {
  const std::size_t last = std::min(buffer_.size(), position_ + kMaxRecordBytes);
  bool quoted = false;
  for (std::size_t i = position_; i < last; ++i) {
    if (buffer_[i] == '"') quoted = !quoted;
    if (!quoted && (buffer_[i] == '\n' || buffer_[i] == '\r')) return i;
  }
  return last == position_ + kMaxRecordBytes ? last : std::string::npos;
}

// Where the first kJsonProbeLines lines end, at most kMaxRecordBytes on:
// npos while more bytes could show it.
std::size_t CsvReader::ProbeEnd() const {
  const std::size_t last = std::min(buffer_.size(), position_ + kMaxRecordBytes);
  std::size_t at = position_;
  for (std::size_t line = 0; line < kJsonProbeLines; ++line) {
    at = buffer_.find('\n', at);
    if (at == std::string::npos || at >= last)
      return last == position_ + kMaxRecordBytes ? last : std::string::npos;
    ++at;
  }
  return at;
}

// Whether one of the first lines ends with a JSON object.
bool CsvReader::LooksLikeJsonLines(std::size_t end) const {
  for (std::size_t begin = position_; begin < end;) {
    std::size_t stop = std::min(buffer_.find('\n', begin), end);
    const std::string_view line = std::string_view(buffer_).substr(begin, stop - begin);
    const std::size_t last = line.find_last_not_of(" \r");
    if (last != std::string_view::npos && line[last] == '}' && line.find("{\"") != std::string_view::npos)
      return true;
    begin = stop + 1;
  }
  return false;
}

void CsvReader::DetectDelimiter() {
  std::array<std::size_t, 3> counts{};  // TAB, ";", ","
  bool quoted = false;
  const std::size_t end = std::min(FirstLineEnd(), buffer_.size());
  for (std::size_t i = position_; i < end; ++i) {
    const char c = buffer_[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    counts[0] += c == '\t';
    counts[1] += c == ';';
    counts[2] += c == ',';
  }
  const auto most = std::max_element(counts.begin(), counts.end());
  if (*most > 0) delimiter_ = "\t;,"[most - counts.begin()];
}

// Parses the record at position_ from the bytes held.
CsvReader::Parse CsvReader::ParseRecord(CsvRecord& record) {
  record.fields.clear();
  unquoted_.clear();
  // The views into it must not move; a smaller reserve may shrink the
  // room held, and allocate at each record.
  if (unquoted_.capacity() < buffer_.size() - position_) unquoted_.reserve(buffer_.size() - position_);
  std::size_t i = position_;
  std::uint64_t lines = 0;
  for (;;) {
    std::string_view field;
    if (i < buffer_.size() && buffer_[i] == '"') {
      const std::size_t start = unquoted_.size();
      for (++i;; ++i) {
        if (i >= buffer_.size()) return atEnd_ ? Parse::Unclosed : Parse::NeedMore;
        if (buffer_[i] == '"') {
          if (i + 1 >= buffer_.size() && !atEnd_) return Parse::NeedMore;
          if (i + 1 >= buffer_.size() || buffer_[i + 1] != '"') break;
          ++i;
        }
        lines += buffer_[i] == '\n';
        unquoted_.push_back(buffer_[i]);
      }
      ++i;  // the closing quote; anything up to the delimiter is kept too
      while (i < buffer_.size() && !EndsField(buffer_[i])) unquoted_.push_back(buffer_[i++]);
      field = std::string_view(unquoted_).substr(start);
    } else {
      const std::size_t start = i;
      while (i < buffer_.size() && !EndsField(buffer_[i])) ++i;
      field = std::string_view(buffer_).substr(start, i - start);
    }
    if (i >= buffer_.size() && !atEnd_) return Parse::NeedMore;
    if (i < buffer_.size() && buffer_[i] == delimiter_) {
      record.fields.push_back(field);
      ++i;
      continue;
    }
    if (i < buffer_.size() && buffer_[i] == '\r' && i + 1 >= buffer_.size() && !atEnd_)
      return Parse::NeedMore;
    record.fields.push_back(field);
    // The line's end: LF, CR LF, or a lone CR (an old Mac's spreadsheet).
    const bool cr = i < buffer_.size() && buffer_[i] == '\r';
    if (cr) ++i;
    const bool lf = i < buffer_.size() && buffer_[i] == '\n';
    if (lf) ++i;
    if (cr || lf) {
      ++lines;
      lineEnds_ |= cr && lf ? kCrLf : cr ? kCr : kLf;
    }
    record.line = line_;
    line_ += lines;
    position_ = i;
    return Parse::Done;
  }
}

// A JSON line: its first object's fields, or no record.
CsvReader::Parse CsvReader::ParseJsonLine(CsvRecord& record) {
  const std::size_t end = buffer_.find('\n', position_);
  if (end == std::string::npos && !atEnd_) return Parse::NeedMore;
  const std::size_t stop = end == std::string::npos ? buffer_.size() : end;
  const std::size_t open = buffer_.find('{', position_);
  record.fields.clear();
  unquoted_.clear();
  if (unquoted_.capacity() < stop - position_) unquoted_.reserve(stop - position_);
  record.line = line_;
  if (end != std::string::npos) {
    ++line_;
    lineEnds_ |= end > position_ && buffer_[end - 1] == '\r' ? kCrLf : kLf;
  }
  position_ = end == std::string::npos ? buffer_.size() : end + 1;
  if (open >= stop) {
    ++notRecords_;
    return Parse::NotRecord;
  }
  JsonObject(open + 1, stop, record);
  return Parse::Done;
}

// The fields of an object from after its "{": "key=value" each.
void CsvReader::JsonObject(std::size_t i, std::size_t stop, CsvRecord& record) {
  const auto skip = [&] {
    while (i < stop && (buffer_[i] == ' ' || buffer_[i] == '\t' || buffer_[i] == '\r')) ++i;
  };
  for (;;) {
    skip();
    if (i >= stop || buffer_[i] != '"') return;  // "}", or not JSON any more
    const std::size_t field = unquoted_.size();
    i = JsonString(i, stop);
    skip();
    if (i >= stop || buffer_[i] != ':') return;
    ++i;
    skip();
    unquoted_.push_back('=');
    if (i < stop && buffer_[i] == '"') {
      i = JsonString(i, stop);
    } else if (i < stop && (buffer_[i] == '{' || buffer_[i] == '[')) {
      i = JsonSkipped(i, stop);
    } else {
      while (i < stop && buffer_[i] != ',' && buffer_[i] != '}' && buffer_[i] != ' ')
        unquoted_.push_back(buffer_[i++]);
    }
    record.fields.push_back(std::string_view(unquoted_).substr(field));
    skip();
    if (i >= stop || buffer_[i] != ',') return;
    ++i;
  }
}

// A JSON string from its opening quote, unescaped onto the fields read;
// where it ends.
std::size_t CsvReader::JsonString(std::size_t i, std::size_t stop) {
  for (++i; i < stop && buffer_[i] != '"'; ++i) {
    if (buffer_[i] != '\\' || i + 1 >= stop) {
      unquoted_.push_back(buffer_[i]);
      continue;
    }
    if (buffer_[i + 1] == 'u' && i + 6 <= stop) {
      i = JsonUnicode(i, stop) - 1;
      continue;
    }
    const char escaped = buffer_[++i];
    const std::string_view from = "nrtbf", to = "\n\r\t\b\f";
    const std::size_t at = from.find(escaped);
    unquoted_.push_back(at == std::string_view::npos ? escaped : to[at]);
  }
  return i < stop ? i + 1 : i;
}

// A run of \uXXXX escapes from its first backslash, onto the fields read as
// UTF-8: a surrogate pair one character, a lone surrogate or a bad digit
// U+FFFD; where the run ends.
std::size_t CsvReader::JsonUnicode(std::size_t i, std::size_t stop) {
  std::u16string units;
  for (; i + 6 <= stop && buffer_[i] == '\\' && buffer_[i + 1] == 'u'; i += 6) {
    unsigned unit = 0;
    for (std::size_t k = i + 2; k < i + 6 && unit <= 0xFFFF; ++k) {
      const char c = buffer_[k], lower = static_cast<char>(c | 0x20);
      const int digit = c >= '0' && c <= '9' ? c - '0' : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
      unit = digit < 0 ? 0x10000 : unit * 16 + static_cast<unsigned>(digit);
    }
    units.push_back(unit > 0xFFFF ? u'\uFFFD' : static_cast<char16_t>(unit));
  }
  unquoted_ += Utf16ToUtf8(units);
  return i;
}

// Past a nested object or array (its strings may hold brackets).
std::size_t CsvReader::JsonSkipped(std::size_t i, std::size_t stop) const {
  std::size_t depth = 0;
  for (bool quoted = false; i < stop; ++i) {
    const char c = buffer_[i];
    if (quoted) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if ((c == '}' || c == ']') && --depth == 0) {
      return i + 1;
    }
  }
  return i;
}

bool CsvReader::SkipLongRecord(CsvRecord& record) {
  for (;;) {
    const std::size_t end = buffer_.find_first_of("\r\n", position_);
    if (end != std::string::npos) {
      position_ = end + 1;
      if (buffer_[end] == '\r' && position_ < buffer_.size() && buffer_[position_] == '\n') ++position_;
      ++line_;
      break;
    }
    position_ = buffer_.size();
    const Filled filled = Fill();
    if (filled == Filled::Waiting) return false;
    if (filled == Filled::End) break;
  }
  skipping_ = false;
  record.fields.clear();
  record.tooLong = true;
  record.line = skippedLine_;
  return true;
}

bool CsvReader::Next(CsvRecord& record) {
  waiting_ = false;
  if (stage_ != Stage::Records && !Start()) return false;
  if (skipping_) return SkipLongRecord(record);
  record.tooLong = false;
  for (;;) {
    if (position_ >= buffer_.size() && Fill() != Filled::Read) return false;
    if (buffer_[position_] == '\r' && position_ + 1 >= buffer_.size() && !atEnd_) {
      if (Fill() == Filled::Waiting) return false;  // CR LF, or a CR alone?
      continue;
    }
    const bool crLf =
        buffer_[position_] == '\r' && position_ + 1 < buffer_.size() && buffer_[position_ + 1] == '\n';
    if (buffer_[position_] == '\n' || buffer_[position_] == '\r') {  // an empty line
      position_ += crLf ? 2 : 1;
      ++line_;
      continue;
    }
    const std::size_t start = position_;
    const Parse parse = json_ ? ParseJsonLine(record) : ParseRecord(record);
    if (parse == Parse::NotRecord) continue;
    if (parse == Parse::Done && position_ - start > kMaxRecordBytes) {
      record.fields.clear();
      record.tooLong = true;
    }
    if (parse == Parse::Done) return true;
    if (parse == Parse::Unclosed || buffer_.size() - position_ >= kMaxRecordBytes) {
      skipping_ = true;
      skippedLine_ = line_;
      return SkipLongRecord(record);
    }
    if (Fill() == Filled::Waiting) return false;
  }
}

}  // namespace lignomat::records
