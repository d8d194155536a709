// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "numtext/utf.h"
#include "records/gzip.h"

namespace lignomat::cli {

// Replaces the exact argument "-", the same test OpenRecords makes, so a message names the source
// that was really read.
std::string Shown(const std::string& file) {
  return file == "-" ? "l'entrée standard" : file;
}

namespace {

// A file through the C library, in binary.
class PlainFile : public records::ByteSource {
 public:
  explicit PlainFile(const std::string& name) : name_(name) {
#ifdef _WIN32
    // The name is UTF-8 here; the wide call takes it as UTF-16, so accented names open whatever
    // the ANSI code page.
    file_ = _wfopen(reinterpret_cast<const wchar_t*>(Utf8ToUtf16(name).c_str()), L"rb");
#else
    file_ = std::fopen(name.c_str(), "rb");
#endif
    // Throwing from the constructor means the destructor never runs, so fclose is never given a
    // null pointer.
    if (file_ == nullptr) throw IoError("impossible d'ouvrir " + name + " : " + std::strerror(errno));
  }
  ~PlainFile() override {
    std::fclose(file_);
  }
  // The object owns the stream; a copy would close it a second time.
  PlainFile(const PlainFile&) = delete;
  PlainFile& operator=(const PlainFile&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t read = std::fread(buffer, 1, size, file_);
    // fread gives 0 both at the end and on failure, and ferror tells them apart. Bytes read before
    // a failure are handed over first.
    if (read == 0 && std::ferror(file_))
      throw IoError("erreur de lecture de " + name_ + " : " + std::strerror(errno));
    return read;
  }

 private:
  std::string name_;
  std::FILE* file_;
};

class StandardInput : public records::ByteSource {
 public:
  explicit StandardInput(Input& in) : in_(in) {}
  std::size_t Read(char* buffer, std::size_t size) override { return in_.Read(buffer, size); }

 private:
  // Borrowed: the Input must outlive the source that OpenRecords returns.
  Input& in_;
};

}  // namespace

std::unique_ptr<records::ByteSource> OpenRecords(const std::string& file, Input& in) {
  // Standard input bypasses records::Decoded, so its bytes are passed on as they come.
  if (file == "-") return std::make_unique<StandardInput>(in);
  return records::Decoded(std::make_unique<PlainFile>(file), file);
}

}  // namespace lignomat::cli
