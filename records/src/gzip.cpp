// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/gzip.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace lignomat::records {

namespace {

// Reads gzip data as a stream of plain bytes, or passes the bytes through when they do not begin
// as gzip. Decoded puts it around a file by the name's ending, and Read then drives the state:
// NextMember decides at the start and after each member, Refill fetches input and Inflate unpacks
// it. They share input_ and the stream's next_in and avail_in, which mark the bytes not yet used.
// When the source is waiting, the state is kept so that the next Read goes on from there.
class GzipSource : public ByteSource {
 public:
  GzipSource(std::unique_ptr<ByteSource> compressed, std::string name)
      : compressed_(std::move(compressed)), name_(std::move(name)), input_(1 << 16) {
    // In zlib, adding 16 to the window bits, here the largest window of 15, asks for a gzip header
    // and trailer.
    if (inflateInit2(&stream_, 15 + 16) != Z_OK) Fail("mémoire insuffisante");
  }
  ~GzipSource() override { inflateEnd(&stream_); }
  GzipSource(const GzipSource&) = delete;
  GzipSource& operator=(const GzipSource&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override {
    // avail_out is a uInt, so a larger size is cut down rather than truncated by the cast.
    const auto room = static_cast<uInt>(std::min<std::size_t>(size, 1 << 30));
    stream_.next_out = reinterpret_cast<Bytef*>(buffer);
    stream_.avail_out = room;
    // A header or a refill may yield no output, so the loop goes on until a byte is written;
    // returning 0 early would look like the end.
    while (stream_.avail_out == room) {
      if (state_ == State::Start || state_ == State::Between) {
        const Member member = NextMember();
        if (member == Member::Waiting) return kWaiting;
        state_ = member == Member::Follows ? State::Gzip
                 : state_ == State::Start  ? State::Plain
                                           : State::Done;
      }
      if (state_ == State::Plain) return ReadPlain(buffer, size);
      if (state_ == State::Done) return 0;
      if (stream_.avail_in == 0) {
        const std::size_t read = Refill();
        if (read == kWaiting) return kWaiting;
        // Input that ends inside a member is an error, unlike an end between two members.
        if (read == 0) Fail("fichier tronqué");
      }
      Inflate();
    }
    return room - stream_.avail_out;
  }

 private:
  // Plain bytes under a gzip name are read as they are; a member ended,
  // what follows is another member, or the end (bytes that are no member
  // are passed over, as gzip does).
  enum class State { Start, Plain, Gzip, Between, Done };
  enum class Member { Follows, None, Waiting };

  void Inflate() {
    const int code = inflate(&stream_, Z_NO_FLUSH);
    if (code == Z_STREAM_END) {
      // The reset leaves next_in and avail_in alone, so the bytes after this member are still
      // there for NextMember.
      inflateReset(&stream_);
      state_ = State::Between;
    } else if (code == Z_MEM_ERROR) {
      Fail("mémoire insuffisante");
    } else if (code != Z_OK && code != Z_BUF_ERROR) {
      Fail("données gzip endommagées");
    }
  }

  // Whether the bytes held, read more if need be, begin a gzip member.
  Member NextMember() {
    while (stream_.avail_in < 2) {
      const std::size_t held = stream_.avail_in;
      // A lone byte left at the buffer's end moves to the front, so the two bytes of the signature
      // can be compared side by side.
      if (held > 0) std::memmove(input_.data(), stream_.next_in, held);
      stream_.next_in = reinterpret_cast<Bytef*>(input_.data());
      const std::size_t read = compressed_->Read(input_.data() + held, input_.size() - held);
      if (read == kWaiting) return Member::Waiting;
      stream_.avail_in = static_cast<uInt>(held + read);
      if (read == 0) break;
    }
    const bool member = stream_.avail_in >= 2 && stream_.next_in[0] == 0x1f && stream_.next_in[1] == 0x8b;
    return member ? Member::Follows : Member::None;
  }

  std::size_t ReadPlain(char* buffer, std::size_t size) {
    // Bytes taken in by NextMember go out first; after them the source is read straight into the
    // caller's buffer.
    if (stream_.avail_in == 0) return compressed_->Read(buffer, size);
    const std::size_t count = std::min<std::size_t>(size, stream_.avail_in);
    std::memcpy(buffer, stream_.next_in, count);
    stream_.next_in += count;
    stream_.avail_in -= static_cast<uInt>(count);
    return count;
  }

  // The bytes read into the input, or kWaiting.
  std::size_t Refill() {
    const std::size_t read = compressed_->Read(input_.data(), input_.size());
    if (read == kWaiting) return read;
    stream_.next_in = reinterpret_cast<Bytef*>(input_.data());
    stream_.avail_in = static_cast<uInt>(read);
    return read;
  }

  [[noreturn]] void Fail(const std::string& why) const {
    throw ReadError("erreur de lecture de " + name_ + " (gzip) : " + why);
  }

  std::unique_ptr<ByteSource> compressed_;
  std::string name_;
  std::vector<char> input_;
  z_stream stream_{};
  State state_ = State::Start;
};

}  // namespace

std::unique_ptr<ByteSource> Decoded(std::unique_ptr<ByteSource> file, const std::string& name) {
  if (!name.ends_with(".gz")) return file;
  return std::make_unique<GzipSource>(std::move(file), name);
}

}  // namespace lignomat::records
