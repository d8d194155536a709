// SPDX-License-Identifier: GPL-3.0-or-later
// The byte streams of the command line. A failure to read or write is
// reported as an IoError with a French text, never passed over: no answer
// is lost silently.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lignomat::cli {

class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Input {
 public:
  virtual ~Input() = default;
  // Reads up to `size` bytes into `buffer`; 0 means the end. Throws IoError.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

class Output {
 public:
  virtual ~Output() = default;
  // Writes every byte or throws IoError.
  virtual void Write(std::string_view bytes) = 0;
  // Whether a person reads it as it comes (a terminal).
  virtual bool IsTerminal() const { return false; }
};

// A file descriptor of the process (0, 1, 2), read and written in binary:
// the bytes are the same on every system, line ends included.
class FileInput : public Input {
 public:
  explicit FileInput(int fd);
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  int fd_;
};

class FileOutput : public Output {
 public:
  FileOutput(int fd, std::string name);
  void Write(std::string_view bytes) override;
  bool IsTerminal() const override;

 private:
  int fd_;
  std::string name_;  // "la sortie standard", for messages
};

// Collects small writes and passes them on in blocks of kBlockSize bytes.
class BufferedOutput {
 public:
  static constexpr std::size_t kBlockSize = 64 * 1024;

  explicit BufferedOutput(Output& sink) : sink_(sink) { buffer_.reserve(kBlockSize); }
  void Append(std::string_view bytes);
  void Flush();

 private:
  Output& sink_;
  std::string buffer_;
};

// Splits the input into lines of at most kMaxLineBytes bytes, line end not
// counted. A longer line is read through to its end without being held and
// reported as too long. The last line may lack its line end; an empty input
// has no line.
class LineReader {
 public:
  static constexpr std::size_t kMaxLineBytes = 4096;

  enum class Result { Line, TooLong, End };

  explicit LineReader(Input& in);
  // Before the first line: skips the prefix when the input opens with it.
  void SkipOpening(std::string_view prefix);
  // The next line, valid until the next call.
  Result Next(std::string_view& line);

 private:
  bool Fill();  // reads more after what is held; false at the end
  Result SkipRestOfLine();

  Input& in_;
  std::string buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
};

}  // namespace lignomat::cli
