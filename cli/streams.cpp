#include "io.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace lignomat::cli {

namespace {

constexpr std::size_t kReadSize = 64 * 1024;

std::string SystemMessage(int error) {
  return std::strerror(error);
}

#ifdef _WIN32
long ReadSome(int fd, char* buffer, std::size_t size) {
  return _read(fd, buffer, static_cast<unsigned>(size));
}
long WriteSome(int fd, const char* bytes, std::size_t size) {
  return _write(fd, bytes, static_cast<unsigned>(size));
}
void UseBinary(int fd) {
  _setmode(fd, _O_BINARY);
}
#else
long ReadSome(int fd, char* buffer, std::size_t size) {
  return static_cast<long>(::read(fd, buffer, size));
}
long WriteSome(int fd, const char* bytes, std::size_t size) {
  return static_cast<long>(::write(fd, bytes, size));
}
void UseBinary(int) {}
#endif

}  // namespace

FileInput::FileInput(int fd) : fd_(fd) {
  UseBinary(fd);
}

std::size_t FileInput::Read(char* buffer, std::size_t size) {
  for (;;) {
    const long got = ReadSome(fd_, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw IoError("lecture impossible sur l'entrée standard : " + SystemMessage(errno));
  }
}

FileOutput::FileOutput(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
  UseBinary(fd);
}

void FileOutput::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const long written = WriteSome(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = written < 0 ? errno : EIO;
      throw IoError("écriture impossible sur " + name_ + " : " + SystemMessage(error));
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void BufferedOutput::Append(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kBlockSize) Flush();
}

void BufferedOutput::Flush() {
  if (buffer_.empty()) return;
  sink_.Write(buffer_);
  buffer_.clear();
}

LineReader::LineReader(Input& in) : in_(in), buffer_(kReadSize + kMaxLineBytes + 1, '\0') {}

bool LineReader::Fill() {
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

LineReader::Result LineReader::SkipRestOfLine() {
  for (;;) {
    const char* start = buffer_.data() + begin_;
    if (const void* newline = std::memchr(start, '\n', end_ - begin_)) {
      begin_ += static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1;
      return Result::TooLong;
    }
    begin_ = end_ = 0;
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
      if (length > kMaxLineBytes) return Result::TooLong;
      line = std::string_view(start, length);
      return Result::Line;
    }
    if (held > kMaxLineBytes) return SkipRestOfLine();
    if (!Fill()) break;
  }
  if (begin_ == end_) return Result::End;
  line = std::string_view(buffer_.data() + begin_, end_ - begin_);  // the last line, without its end
  begin_ = end_;
  return Result::Line;
}

}  // namespace lignomat::cli
