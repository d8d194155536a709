// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/csv.h"

#include <algorithm>
#include <array>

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
    while (FirstLineEnd() == std::string::npos && (filled = Fill()) == Filled::Read) {
    }
    if (filled == Filled::Waiting) return false;
    DetectDelimiter();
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
    const Parse parse = ParseRecord(record);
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
