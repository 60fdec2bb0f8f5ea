#include "pack/pack_container.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#include "extract/container.h"
#include "extract/container_file.h"
#include "platform/input_file.h"
#include "platform/paths.h"
#include "platform/same_file.h"

namespace kestrin {

// The new bytes of every piece. A piece equal to the template's bytes at its
// place keeps no buffer: where its bytes are needed they are read from the
// template again.
class PackedContainer::Content : public PackContent {
 public:
  Content(ContainerFile* file, const std::vector<PackPiece>& pieces) : file_(file), pieces_(pieces) {
    buffers_.resize(pieces.size());
  }

  void Keep(size_t i, ByteBuffer&& buffer) { buffers_[i] = std::move(buffer); }
  // The new bytes of a piece that changed.
  ByteReader Kept(size_t i) const { return buffers_[i].reader(); }

  // The first failure to read the template while the plan asked (Ok when
  // there was none); the plan is then of no use.
  const Status& failure() const { return failure_; }

  bool FitInPlace(const std::vector<size_t>& members) override {
    uint64_t start = UINT64_MAX, end = 0;
    for (size_t i : members) {
      start = std::min<uint64_t>(start, pieces_[i].offset);
      end = std::max<uint64_t>(end, uint64_t{pieces_[i].offset} + pieces_[i].length);
    }
    if (start >= end) return true;
    // The cluster's bytes with every member written over them, then read
    // back: a member that no longer finds its bytes doesn't fit. Without
    // memory for the copies the cluster is laid out afresh, which is always
    // right.
    std::vector<uint8_t> image, original;
    try {
      image.resize(static_cast<size_t>(end - start));
      if (!Read(start, image.size(), image.data())) return false;
      original = image;
    } catch (...) {
      return false;
    }
    for (size_t i : members) {
      if (pieces_[i].unchanged || pieces_[i].length == 0) continue;
      std::memcpy(image.data() + (pieces_[i].offset - start), Kept(i).data(), pieces_[i].length);
    }
    for (size_t i : members) {
      if (pieces_[i].length == 0) continue;
      const size_t at = pieces_[i].offset - start;
      const uint8_t* expected = pieces_[i].unchanged ? original.data() + at : Kept(i).data();
      if (std::memcmp(image.data() + at, expected, pieces_[i].length) != 0) return false;
    }
    return true;
  }

  bool SameNewBytes(size_t a, size_t b) override {
    ByteReader x, y;
    if (!NewBytes(a, &scratch_[0], &x) || !NewBytes(b, &scratch_[1], &y)) return false;
    return x.size() == y.size() && (x.size() == 0 || std::memcmp(x.data(), y.data(), x.size()) == 0);
  }

 private:
  bool NewBytes(size_t i, ByteBuffer* scratch, ByteReader* bytes) {
    if (!pieces_[i].unchanged) {
      *bytes = Kept(i);
      return true;
    }
    if (!failure_.ok()) return false;
    failure_ = file_->Read(pieces_[i].offset, pieces_[i].length, scratch);
    *bytes = scratch->reader();
    return failure_.ok();
  }

  bool Read(uint64_t at, size_t n, uint8_t* to) {
    if (!failure_.ok()) return false;
    failure_ = file_->Read(static_cast<size_t>(at), n, to);
    return failure_.ok();
  }

  ContainerFile* file_;
  const std::vector<PackPiece>& pieces_;
  std::vector<ByteBuffer> buffers_;
  ByteBuffer scratch_[2];
  Status failure_;
};

namespace {

using Content = PackedContainer::Content;

// The blocks through which piece files are compared with the template, and
// the template's bytes copied into the new container: small enough to stay
// in the processor's cache.
constexpr size_t kBlock = size_t{128} << 10;

// Whether the template's bytes from at are exactly expected, read through
// block (kBlock bytes). Fails when the template can't be read.
Status TemplateHolds(ContainerFile* file, size_t at, const ByteReader& expected, uint8_t* block, bool* holds) {
  *holds = false;
  for (size_t done = 0; done < expected.size();) {
    const size_t n = expected.size() - done < kBlock ? expected.size() - done : kBlock;
    const Status status = file->Read(at + done, n, block);
    if (!status.ok()) return status;
    if (std::memcmp(block, expected.data() + done, n) != 0) return Status::Ok();
    done += n;
  }
  *holds = true;
  return Status::Ok();
}

// Whether the regular file at path holds exactly the template's bytes of
// piece, both read block by block into blocks (2 * kBlock bytes): an
// unchanged piece costs no buffer of its own. holds is false when the file
// differs or can't be read (the caller reads it whole, which reports that);
// the status fails when the template can't be read.
Status FileHolds(const std::string& path, ContainerFile* file, const PackPiece& piece, uint8_t* blocks,
                 bool* holds) {
  *holds = false;
  InputFile in;
  if (in.Open(path) != ReadResult::kOk || in.size() != piece.length) return Status::Ok();
  for (size_t at = 0; at < piece.length;) {
    const size_t n = piece.length - at < kBlock ? piece.length - at : kBlock;
    if (!in.ReadAt(at, n, blocks)) return Status::Ok();
    const Status status = TemplateHolds(file, piece.offset + at, ByteReader(blocks, n), blocks + kBlock, holds);
    if (!status.ok() || !*holds) return status;
    at += n;
  }
  return Status::Ok();
}

// Reads piece i's file and records how it stands against the template.
// Most pieces come back unchanged: those are only compared; any other
// piece is read whole and kept.
Status ReadPiece(const std::string& path, int number, ContainerFile* file, PackPiece* piece, Content* content,
                 uint8_t* blocks) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(NativePath(path), ec);
  if (status.type() == fs::file_type::not_found) {
    return Status::Message(path + kFileOpenError + ": the file of piece " + std::to_string(number) + " is missing");
  }
  if (status.type() == fs::file_type::regular) {
    const uintmax_t size = fs::file_size(NativePath(path), ec);
    if (!ec && size > UINT32_MAX) {
      return Status::Message(path + " - File Too Large: a piece holds at most " + std::to_string(UINT32_MAX) +
                             " bytes");
    }
    // A file of another size can't be unchanged; an unreadable one is read
    // below, which reports it.
    if (!ec && size == piece->length) {
      bool holds = false;
      const Status compared = FileHolds(path, file, *piece, blocks, &holds);
      if (!compared.ok()) return compared;
      if (holds) {
        piece->new_length = piece->length;
        piece->unchanged = true;
        return Status::Ok();
      }
    }
  }
  ByteBuffer buffer;
  const ReadResult result = ReadWholeFile(path, &buffer);
  if (result != ReadResult::kOk) return ReadFailureStatus(result, path);
  piece->new_length = buffer.size();
  piece->unchanged = false;
  if (buffer.size() == piece->length) {
    const Status compared = TemplateHolds(file, piece->offset, buffer.reader(), blocks, &piece->unchanged);
    if (!compared.ok()) return compared;
  }
  if (!piece->unchanged) content->Keep(static_cast<size_t>(number - 1), std::move(buffer));
  return Status::Ok();
}

// The template's first 8 bytes and the new table behind them.
std::vector<uint8_t> Head(const ByteReader& file, const std::vector<Piece>& entries) {
  std::vector<uint8_t> head;
  for (size_t k = 0; k < 8; ++k) head.push_back(file.U8(k));
  for (const Piece& e : entries) {
    for (uint32_t v : {e.offset, e.length}) {
      for (int k = 0; k < 4; ++k) head.push_back(static_cast<uint8_t>((v >> (8 * k)) & 0xFF));
    }
  }
  return head;
}

// Writes the planned container; the template's bytes are read again as
// they are written, through block (kBlock bytes).
Status WritePlan(const std::string& out, ContainerFile* file, const std::vector<PackPiece>& pieces,
                 const PackPlan& plan, const Content& content, uint8_t* block, FileOps* ops) {
  static const uint8_t kZeros[4096] = {};
  FileTransaction transaction(ops);
  Status status = transaction.Begin(out);
  const auto copy_template = [&](uint64_t from, uint64_t size) {
    for (uint64_t done = 0; done < size && status.ok();) {
      const size_t n = static_cast<size_t>(size - done < kBlock ? size - done : kBlock);
      status = file->Read(static_cast<size_t>(from + done), n, block);
      if (status.ok()) status = transaction.Write(block, n);
      done += n;
    }
  };
  for (const PackSegment& s : plan.segments) {
    if (!status.ok()) break;
    const size_t size = static_cast<size_t>(s.size);
    const size_t start = static_cast<size_t>(s.start);
    switch (s.kind) {
      case PackSegment::Kind::kHead: {
        const std::vector<uint8_t> head = Head(file->head(), plan.entries);
        status = transaction.Write(head.data(), head.size());
        break;
      }
      case PackSegment::Kind::kTemplate:
        copy_template(start, size);
        break;
      case PackSegment::Kind::kPiece:
        if (pieces[s.piece].unchanged) {
          copy_template(uint64_t{pieces[s.piece].offset} + start, size);
        } else {
          status = transaction.Write(content.Kept(s.piece).data() + start, size);
        }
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
  // The pieces are read while no other run replaces them; the output folder
  // is held for writing from now on where it exists already.
  out_folder_ = request.out_folder;
  std::vector<FolderUse> folders = {{request.splits, LockMode::kShared}};
  std::error_code ec;
  if (std::filesystem::is_directory(NativePath(out_folder_.empty() ? "." : out_folder_), ec)) {
    folders.push_back({out_folder_, LockMode::kExclusive});
  }
  Status status = locks_.Take(folders);
  if (!status.ok()) return status;
  status = template_.Open(request.like);
  if (!status.ok()) return status;
  out_ = PackOutputPath(request);
  if (SameFile(out_, request.like)) {
    return Status::Message(out_ +
                           " - the template container itself would be replaced; write the packed container into "
                           "another folder");
  }
  const int count = template_.count();
  pieces_.assign(static_cast<size_t>(count), PackPiece());
  content_.reset(new (std::nothrow) Content(&template_, pieces_));
  blocks_.reset(new (std::nothrow) uint8_t[2 * kBlock]);
  if (!content_ || !blocks_) return Status::OutOfMemory();
  const std::string folder = WithTrailingSeparator(request.splits);
  for (int i = 1; i <= count; ++i) {
    Piece piece;
    status = template_.Piece(i, &piece);
    if (!status.ok()) return status;
    PackPiece& p = pieces_[static_cast<size_t>(i - 1)];
    p.offset = piece.offset;
    p.length = piece.length;
    status = ReadPiece(folder + PieceFileName(i), i, &template_, &p, content_.get(), blocks_.get());
    if (!status.ok()) return status;
    ReportProgress(request.progress, static_cast<uint64_t>(i), static_cast<uint64_t>(count), PieceFileName(i));
  }
  status = PlanPack(out_, template_.size(), pieces_, content_.get(), &plan_);
  // A plan made without the template's bytes is of no use.
  if (!content_->failure().ok()) return content_->failure();
  return status;
}

Status PackedContainer::Write(FileOps* ops) {
  if (!content_ || !blocks_) return Status::Message(out_ + kFileWriteError);
  Status status = locks_.Take({{out_folder_, LockMode::kExclusive}});
  if (!status.ok()) return status;
  return WritePlan(out_, &template_, pieces_, plan_, *content_, blocks_.get(), ops);
}

Status PackContainer(const PackRequest& request, FileOps* ops) {
  PackedContainer pack;
  Status status = pack.Prepare(request);
  if (!status.ok()) return status;
  return pack.Write(ops);
}

}  // namespace kestrin
