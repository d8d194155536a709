// SPDX-License-Identifier: GPL-3.0-or-later
#include "streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace lignomat::cli {

namespace {

// The room LineReader keeps for new bytes beyond the longest line it may hold.
constexpr std::size_t kReadSize = 64 * 1024;

// The system's calls on the standard streams, in binary: no translation of
// line ends anywhere. Each returns the number of bytes moved, or -1 with
// the reason in `why`.
#ifdef _WIN32
HANDLE HandleOf(int fd) {
  return GetStdHandle(fd == 0 ? STD_INPUT_HANDLE : fd == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}
// Reads the last error of the thread, so it must be called before another system call replaces it.
std::string WindowsReason() {
  return "erreur Windows " + std::to_string(GetLastError());
}
long ReadSome(int fd, char* buffer, std::size_t size, std::string& why) {
  DWORD got = 0;
  // At most 1 GiB at a time, so the count fits both DWORD and the 32-bit long of Windows. Callers
  // accept a shorter transfer.
  if (ReadFile(HandleOf(fd), buffer, static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30)), &got, nullptr))
    return static_cast<long>(got);
  if (GetLastError() == ERROR_BROKEN_PIPE) return 0;  // the writer has closed the pipe: the end
  why = WindowsReason();
  return -1;
}
long WriteSome(int fd, const char* bytes, std::size_t size, std::string& why) {
  DWORD written = 0;
  if (WriteFile(HandleOf(fd), bytes, static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30)), &written,
                nullptr))
    return static_cast<long>(written);
  why = WindowsReason();
  return -1;
}
#else
long ReadSome(int fd, char* buffer, std::size_t size, std::string& why) {
  for (;;) {
    const auto got = ::read(fd, buffer, size);
    // EINTR means a signal came before a byte was moved, so the call is simply made again. Other
    // failures go out as -1.
    if (got >= 0 || errno != EINTR) {
      if (got < 0) why = std::strerror(errno);
      return static_cast<long>(got);
    }
  }
}
long WriteSome(int fd, const char* bytes, std::size_t size, std::string& why) {
  for (;;) {
    // May write less than asked; FileOutput::Write sends the rest.
    const auto written = ::write(fd, bytes, size);
    if (written >= 0 || errno != EINTR) {
      if (written < 0) why = std::strerror(errno);
      return static_cast<long>(written);
    }
  }
}
#endif

}  // namespace

FileInput::FileInput(int fd) : fd_(fd) {}

std::size_t FileInput::Read(char* buffer, std::size_t size) {
  std::string why;
  const long got = ReadSome(fd_, buffer, size, why);
  if (got < 0) throw IoError("lecture impossible sur l'entrée standard : " + why);
  return static_cast<std::size_t>(got);
}

FileOutput::FileOutput(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}

bool FileOutput::IsTerminal() const {
#ifdef _WIN32
  DWORD mode = 0;
  return GetConsoleMode(HandleOf(fd_), &mode) != 0;
#else
  return isatty(fd_) == 1;
#endif
}

void FileOutput::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // Kept as the reason when the system writes 0 bytes without an error. That case throws too, as
    // otherwise the loop would never end.
    std::string why = "rien n'a été écrit";
    const long written = WriteSome(fd_, bytes.data(), bytes.size(), why);
    if (written <= 0) throw IoError("écriture impossible sur " + name_ + " : " + why);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void BufferedOutput::Append(std::string_view bytes) {
  buffer_.append(bytes);
  // The whole buffer goes out, not just one block: 65,000 bytes held and 1,000 appended make a
  // single write of 66,000.
  if (buffer_.size() >= kBlockSize) Flush();
}

// No destructor does this, so the last partial block is written only when Flush is called. The
// buffer is emptied after Write returns; an IoError leaves the text in it.
void BufferedOutput::Flush() {
  if (buffer_.empty()) return;
  sink_.Write(buffer_);
  buffer_.clear();
}

// 65,536 + 4,096 + 1 = 69,633 bytes. Next calls Fill with at most 4,096 held, so there is always
// room left: a read of 0 bytes would pass for the end.
LineReader::LineReader(Input& in) : in_(in), buffer_(kReadSize + kMaxLineBytes + 1, '\0') {}

// Moves the held bytes, which invalidates a line given out earlier.
bool LineReader::Fill() {
  // The end is remembered, so an input that has reported it is not read again.
  if (atEnd_) return false;
  if (begin_ > 0) {  // keep what is held at the front
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  const std::size_t got = in_.Read(buffer_.data() + end_, buffer_.size() - end_);
  if (got == 0) atEnd_ = true;
  end_ += got;
  return got > 0;
}

void LineReader::SkipOpening(std::string_view prefix) {
  // One read may bring fewer bytes than the prefix has. If the input ends first, the bytes held
  // stay for Next.
  while (end_ - begin_ < prefix.size() && Fill()) {
  }
  if (std::string_view(buffer_.data() + begin_, end_ - begin_).starts_with(prefix)) begin_ += prefix.size();
}

LineReader::Result LineReader::SkipRestOfLine() {
  for (;;) {
    const char* start = buffer_.data() + begin_;
    if (const void* newline = std::memchr(start, '\n', end_ - begin_)) {
      begin_ += static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1;
      return Result::TooLong;
    }
    // What is held belongs to the long line, so it is dropped and the next read has the full
    // buffer.
    begin_ = end_ = 0;
    // A long line cut off by the end of the input is still TooLong; the following Next gives End.
    if (!Fill()) return Result::TooLong;
  }
}

LineReader::Result LineReader::Next(std::string_view& line) {
  for (;;) {
    const char* start = buffer_.data() + begin_;
    const std::size_t held = end_ - begin_;
    if (const void* found = std::memchr(start, '\n', held)) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(found) - start);
      begin_ += length + 1;
      // The line was held whole, and begin_ is already past it. 4,096 bytes are accepted, 4,097
      // are not.
      if (length > kMaxLineBytes) return Result::TooLong;
      line = std::string_view(start, length);
      return Result::Line;
    }
    // Already too long with no line end in sight, so there is no need to hold more of it.
    if (held > kMaxLineBytes) return SkipRestOfLine();
    if (!Fill()) break;
  }
  // "a\nb" gives a, b, then End; "a\n" gives a, then End, with no empty line after it.
  if (begin_ == end_) return Result::End;
  line = std::string_view(buffer_.data() + begin_, end_ - begin_);  // the last line, without its end
  begin_ = end_;
  return Result::Line;
}

}  // namespace lignomat::cli
