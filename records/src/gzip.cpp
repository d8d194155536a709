// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/gzip.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace lignomat::records {

namespace {

class GzipSource : public ByteSource {
 public:
  GzipSource(std::unique_ptr<ByteSource> compressed, std::string name)
      : compressed_(std::move(compressed)), name_(std::move(name)), input_(1 << 16) {
    if (inflateInit2(&stream_, 15 + 16) != Z_OK) Fail("mémoire insuffisante");
  }
  ~GzipSource() override { inflateEnd(&stream_); }
  GzipSource(const GzipSource&) = delete;
  GzipSource& operator=(const GzipSource&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override {
    const auto room = static_cast<uInt>(std::min<std::size_t>(size, 1 << 30));
    stream_.next_out = reinterpret_cast<Bytef*>(buffer);
    stream_.avail_out = room;
    while (stream_.avail_out == room) {
      if (stream_.avail_in == 0 && !Refill()) {
        if (inMember_) Fail("fichier tronqué");
        return 0;
      }
      const int code = inflate(&stream_, Z_NO_FLUSH);
      inMember_ = code != Z_STREAM_END;
      if (code == Z_STREAM_END) {
        inflateReset(&stream_);  // another member may follow
      } else if (code == Z_MEM_ERROR) {
        Fail("mémoire insuffisante");
      } else if (code != Z_OK && code != Z_BUF_ERROR) {
        Fail("ce n'est pas du gzip, ou il est endommagé");
      }
    }
    return room - stream_.avail_out;
  }

 private:
  bool Refill() {
    const std::size_t read = compressed_->Read(input_.data(), input_.size());
    stream_.next_in = reinterpret_cast<Bytef*>(input_.data());
    stream_.avail_in = static_cast<uInt>(read);
    return read > 0;
  }
  [[noreturn]] void Fail(const std::string& why) const {
    throw ReadError("erreur de lecture de " + name_ + " (gzip) : " + why);
  }

  std::unique_ptr<ByteSource> compressed_;
  std::string name_;
  std::vector<char> input_;
  z_stream stream_{};
  bool inMember_ = false;
};

}  // namespace

std::unique_ptr<ByteSource> Gunzip(std::unique_ptr<ByteSource> compressed, std::string name) {
  return std::make_unique<GzipSource>(std::move(compressed), std::move(name));
}

}  // namespace lignomat::records
