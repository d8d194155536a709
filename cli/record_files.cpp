// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_files.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "numtext/utf.h"

namespace lignomat::cli {

std::string Shown(const std::string& file) {
  return file == "-" ? "l'entrée standard" : file;
}

namespace {

// A file through the C library, in binary.
class PlainFile : public records::ByteSource {
 public:
  explicit PlainFile(const std::string& name) : name_(name) {
#ifdef _WIN32
    file_ = _wfopen(reinterpret_cast<const wchar_t*>(Utf8ToUtf16(name).c_str()), L"rb");
#else
    file_ = std::fopen(name.c_str(), "rb");
#endif
    if (file_ == nullptr) throw IoError("impossible d'ouvrir " + name + " : " + std::strerror(errno));
  }
  ~PlainFile() override {
    std::fclose(file_);
  }
  PlainFile(const PlainFile&) = delete;
  PlainFile& operator=(const PlainFile&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t read = std::fread(buffer, 1, size, file_);
    if (read == 0 && std::ferror(file_))
      throw IoError("erreur de lecture de " + name_ + " : " + std::strerror(errno));
    return read;
  }

 private:
  std::string name_;
  std::FILE* file_;
};

// A file compressed with gzip, through zlib.
class GzipFile : public records::ByteSource {
 public:
  explicit GzipFile(const std::string& name) : name_(name) {
#ifdef _WIN32
    file_ = gzopen_w(reinterpret_cast<const wchar_t*>(Utf8ToUtf16(name).c_str()), "rb");
#else
    file_ = gzopen(name.c_str(), "rb");
#endif
    if (file_ == nullptr) throw IoError("impossible d'ouvrir " + name + " : " + std::strerror(errno));
  }
  ~GzipFile() override {
    gzclose(file_);
  }
  GzipFile(const GzipFile&) = delete;
  GzipFile& operator=(const GzipFile&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override {
    const int read = gzread(file_, buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 30)));
    int code = Z_OK;
    const char* why = gzerror(file_, &code);
    // A stream cut short ends with Z_BUF_ERROR after its last bytes.
    if (read < 0 || (read == 0 && code != Z_OK && code != Z_STREAM_END))
      throw IoError("erreur de lecture de " + name_ + " (gzip) : " + why);
    return static_cast<std::size_t>(read);
  }

 private:
  std::string name_;
  gzFile file_;
};

class StandardInput : public records::ByteSource {
 public:
  explicit StandardInput(Input& in) : in_(in) {}
  std::size_t Read(char* buffer, std::size_t size) override { return in_.Read(buffer, size); }

 private:
  Input& in_;
};

}  // namespace

std::unique_ptr<records::ByteSource> OpenRecords(const std::string& file, Input& in) {
  if (file == "-") return std::make_unique<StandardInput>(in);
  if (file.ends_with(".gz")) return std::make_unique<GzipFile>(file);
  return std::make_unique<PlainFile>(file);
}

}  // namespace lignomat::cli
