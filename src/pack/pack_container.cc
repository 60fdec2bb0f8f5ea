#include "pack/pack_container.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "extract/container.h"
#include "extract/source_bytes.h"
#include "platform/input_file.h"
#include "platform/paths.h"
#include "platform/same_file.h"

namespace kestrin {

// The new bytes of every piece: a piece equal to the template's bytes at its
// place is read from the template, so its own buffer can go at once.
class PackedContainer::Content : public PackContent {
 public:
  Content(const ByteReader& file, const std::vector<PackPiece>& pieces) : file_(file), pieces_(pieces) {
    buffers_.resize(pieces.size());
  }

  void Keep(size_t i, ByteBuffer&& buffer) { buffers_[i] = std::move(buffer); }

  ByteReader NewBytes(size_t i) const {
    if (pieces_[i].unchanged) return ByteReader(file_.data() + pieces_[i].offset, pieces_[i].length);
    return buffers_[i].reader();
  }

  bool FitInPlace(const std::vector<size_t>& members) override {
    uint64_t start = UINT64_MAX, end = 0;
    for (size_t i : members) {
      start = std::min<uint64_t>(start, pieces_[i].offset);
      end = std::max<uint64_t>(end, uint64_t{pieces_[i].offset} + pieces_[i].length);
    }
    if (start >= end) return true;
    // The cluster's bytes with every member written over them, then read
    // back: a member that no longer finds its bytes doesn't fit. Without
    // memory for the copy the cluster is laid out afresh, which is always
    // right.
    std::vector<uint8_t> image;
    try {
      image.assign(file_.data() + start, file_.data() + end);
    } catch (...) {
      return false;
    }
    for (size_t i : members) {
      if (pieces_[i].unchanged || pieces_[i].length == 0) continue;
      std::memcpy(image.data() + (pieces_[i].offset - start), NewBytes(i).data(), pieces_[i].length);
    }
    for (size_t i : members) {
      if (pieces_[i].length == 0) continue;
      if (std::memcmp(image.data() + (pieces_[i].offset - start), NewBytes(i).data(), pieces_[i].length) != 0) {
        return false;
      }
    }
    return true;
  }

  bool SameNewBytes(size_t a, size_t b) override {
    const ByteReader x = NewBytes(a), y = NewBytes(b);
    return x.size() == y.size() && (x.size() == 0 || std::memcmp(x.data(), y.data(), x.size()) == 0);
  }

 private:
  const ByteReader file_;
  const std::vector<PackPiece>& pieces_;
  std::vector<ByteBuffer> buffers_;
};

namespace {

using Content = PackedContainer::Content;

// The block through which piece files are compared with the template.
constexpr size_t kCompareBlock = size_t{128} << 10;

// True when the regular file at path holds exactly the bytes of expected,
// read block by block into block (kCompareBlock bytes) and compared: an
// unchanged piece costs no buffer of its own, and its bytes pass through a
// block that stays in the processor's cache. False when it differs or
// can't be read.
bool FileHolds(const std::string& path, const ByteReader& expected, uint8_t* block) {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  std::setvbuf(file.get(), nullptr, _IONBF, 0);
  size_t at = 0;
  for (;;) {
    const size_t n = std::fread(block, 1, kCompareBlock, file.get());
    if (n == 0) break;
    if (n > expected.size() - at || std::memcmp(block, expected.data() + at, n) != 0) return false;
    at += n;
  }
  return !std::ferror(file.get()) && at == expected.size();
}

// Reads piece i's file and records how it stands against the template.
// Most pieces come back unchanged: those are only compared (through block
// when there is one); any other piece is read whole and kept.
Status ReadPiece(const std::string& path, int number, const ByteReader& file, PackPiece* piece, Content* content,
                 uint8_t* block) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(fs::u8path(path), ec);
  if (status.type() == fs::file_type::not_found) {
    return Status::Message(path + kFileOpenError + ": the file of piece " + std::to_string(number) + " is missing");
  }
  if (status.type() == fs::file_type::regular) {
    const uintmax_t size = fs::file_size(fs::u8path(path), ec);
    if (!ec && size > UINT32_MAX) {
      return Status::Message(path + " - File Too Large: a piece holds at most " + std::to_string(UINT32_MAX) +
                             " bytes");
    }
    // A file of another size can't be unchanged; an unreadable one is read
    // below, which reports it.
    if (block != nullptr && !ec && size == piece->length &&
        FileHolds(path, ByteReader(file.data() + piece->offset, piece->length), block)) {
      piece->new_length = piece->length;
      piece->unchanged = true;
      return Status::Ok();
    }
  }
  ByteBuffer buffer;
  const ReadResult result = ReadWholeFile(path, &buffer);
  if (result != ReadResult::kOk) return ReadFailureStatus(result, path);
  piece->new_length = buffer.size();
  piece->unchanged = buffer.size() == piece->length &&
                     (piece->length == 0 || std::memcmp(buffer.data(), file.data() + piece->offset, piece->length) == 0);
  if (!piece->unchanged) content->Keep(static_cast<size_t>(number - 1), std::move(buffer));
  return Status::Ok();
}

// The template's first 8 bytes and the new table behind them.
std::vector<uint8_t> Head(const ByteReader& file, const std::vector<Piece>& entries) {
  std::vector<uint8_t> head(file.data(), file.data() + 8);
  for (const Piece& e : entries) {
    for (uint32_t v : {e.offset, e.length}) {
      for (int k = 0; k < 4; ++k) head.push_back(static_cast<uint8_t>((v >> (8 * k)) & 0xFF));
    }
  }
  return head;
}

Status WritePlan(const std::string& out, const ByteReader& file, const PackPlan& plan, const Content& content,
             FileOps* ops) {
  static const uint8_t kZeros[4096] = {};
  FileTransaction transaction(ops);
  Status status = transaction.Begin(out);
  for (const PackSegment& s : plan.segments) {
    if (!status.ok()) break;
    const size_t size = static_cast<size_t>(s.size);
    const size_t start = static_cast<size_t>(s.start);
    switch (s.kind) {
      case PackSegment::Kind::kHead: {
        const std::vector<uint8_t> head = Head(file, plan.entries);
        status = transaction.Write(head.data(), head.size());
        break;
      }
      case PackSegment::Kind::kTemplate:
        status = transaction.Write(file.data() + start, size);
        break;
      case PackSegment::Kind::kPiece:
        status = transaction.Write(content.NewBytes(s.piece).data() + start, size);
        break;
      case PackSegment::Kind::kZeros:
        for (size_t left = size; left > 0 && status.ok();) {
          const size_t n = left < sizeof kZeros ? left : sizeof kZeros;
          status = transaction.Write(kZeros, n);
          left -= n;
        }
        break;
    }
  }
  if (status.ok()) status = transaction.End();
  if (status.ok()) status = transaction.Commit();
  return status;
}

}  // namespace

std::string PackOutputPath(const PackRequest& request) {
  return request.out_folder + ExtractFileName(request.like);
}

PackedContainer::PackedContainer() = default;
PackedContainer::~PackedContainer() = default;

Status PackedContainer::Prepare(const PackRequest& request) {
  Status status = template_.Load(request.like, IsGtdtl);
  if (!status.ok()) return status;
  out_ = PackOutputPath(request);
  if (SameFile(out_, request.like)) {
    return Status::Message(out_ +
                           " - the template container itself would be replaced; write the packed container into "
                           "another folder");
  }
  // The new file is written beside out_ first, under a name that a stale
  // file (or a link to the template) may hold.
  status = template_.BeforeOverwriting(FileTransaction::TemporaryName(out_));
  if (!status.ok()) return status;

  const ByteReader file = template_.reader();
  const int count = ContainerEntryCount(file);
  pieces_.assign(static_cast<size_t>(count), PackPiece());
  content_.reset(new (std::nothrow) Content(file, pieces_));
  if (!content_) return Status::OutOfMemory();
  const std::string folder = WithTrailingSeparator(request.splits);
  // Without memory for the block every piece is read whole.
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[kCompareBlock]);
  for (int i = 1; i <= count; ++i) {
    Piece piece;
    status = ContainerPiece(file, request.like, i, &piece);
    if (!status.ok()) return status;
    PackPiece& p = pieces_[static_cast<size_t>(i - 1)];
    p.offset = piece.offset;
    p.length = piece.length;
    status = ReadPiece(folder + PieceFileName(i), i, file, &p, content_.get(), block.get());
    if (!status.ok()) return status;
    ReportProgress(request.progress, static_cast<uint64_t>(i), static_cast<uint64_t>(count), PieceFileName(i));
  }
  return PlanPack(out_, file.size(), pieces_, content_.get(), &plan_);
}

Status PackedContainer::Write(FileOps* ops) const {
  if (!content_) return Status::Message(out_ + kFileWriteError);
  return WritePlan(out_, template_.reader(), plan_, *content_, ops);
}

Status PackContainer(const PackRequest& request, FileOps* ops) {
  PackedContainer pack;
  Status status = pack.Prepare(request);
  if (!status.ok()) return status;
  return pack.Write(ops);
}

}  // namespace kestrin
