/*
 * Reads ZIP archives from a byte span in stages: Archive::open finds the end record and lists the
 * central directory, open_entry checks one local header and claims its byte range, and
 * EntryReader::read streams the data to a sink. Names and compressed data are views into the
 * caller's bytes, and an OpenedEntry points into the archive's entry list, so both must outlive
 * what is handed out. Stored and deflated data alike pass through Checker, which holds the size
 * and CRC of the directory against what is produced. A sink may already have received chunks when
 * a read fails.
 */
#include "zip_archive.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "zuna/secret.hpp"

namespace zuna::zip {
namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kDirectoryHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndOfDirectorySignature = 0x06054b50;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kDirectoryHeaderSize = 46;
constexpr std::size_t kEndOfDirectorySize = 22;
constexpr std::uint16_t kEncryptedFlag = 0x0001;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::size_t kChunkSize = 64 * 1024;

// Little-endian, with no bounds check of its own: the callers first make sure that the field lies
// inside the bytes.
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// Each byte is widened before its shift, since a promoted int would lose an upper byte of 0x80 or
// more to the sign bit.
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// zlib's window holds the latest decompressed bytes, so its memory is wiped
// like every other buffer of the workbook's text.
voidpf wiping_alloc(voidpf, uInt items, uInt size) {
  const std::size_t bytes = static_cast<std::size_t>(items) * size;
  // The extra space in front holds the block's size and keeps the returned address aligned.
  // Allocation must not throw through zlib's C code, so failure comes back as null, which zlib
  // reports as a memory error.
  auto* block = static_cast<std::uint8_t*>(::operator new(bytes + sizeof(std::max_align_t), std::nothrow));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &bytes, sizeof bytes);
  return block + sizeof(std::max_align_t);
}
// zlib passes only the address, so the size to wipe is read from the space in front of it.
void wiping_free(voidpf, voidpf address) {
  auto* block = static_cast<std::uint8_t*>(address) - sizeof(std::max_align_t);
  std::size_t bytes;
  std::memcpy(&bytes, block, sizeof bytes);
  secure_wipe(block, bytes + sizeof(std::max_align_t));
  ::operator delete(block);
}

// Produces the entry's bytes chunk by chunk, checking them against the
// central directory as they come.
class Checker {
 public:
  Checker(const Entry& entry, ChunkSink& sink) : entry_(entry), sink_(sink) {}
  bool take(std::span<const std::uint8_t> chunk) {
    // Counted and compared before the sink sees the chunk, so the sink gets no byte past the
    // recorded size. With 100 recorded and 90 produced, a chunk of 20 makes 110 and is refused
    // whole.
    produced_ += chunk.size();
    if (produced_ > entry_.uncompressed_size) return false;
    crc_ = crc32_z(crc_, chunk.data(), chunk.size());
    sink_.accept(chunk);
    return true;
  }
  std::uint64_t produced() const noexcept { return produced_; }
  std::expected<std::uint64_t, std::string> finish() const {
    // An excess was already refused in take(), so a difference here means too few bytes.
    if (produced_ != entry_.uncompressed_size) return std::unexpected(std::string(kSizeMismatch));
    if (crc_ != entry_.crc) return std::unexpected(std::string("CRC kayıtla uyuşmuyor"));
    return produced_;
  }
  static constexpr std::string_view kSizeMismatch = "açılan boyut kayıtla uyuşmuyor";

 private:
  const Entry& entry_;
  ChunkSink& sink_;
  std::uint64_t produced_ = 0;
  uLong crc_ = crc32_z(0, nullptr, 0);
};

std::expected<std::uint64_t, std::string> read_stored(const OpenedEntry& opened, std::uint64_t limit,
                                                      ChunkSink& sink) {
  Checker checker(*opened.entry, sink);
  std::span<const std::uint8_t> rest = opened.data;
  while (!rest.empty()) {
    // Cannot wrap, as no chunk is larger than the room left. With a limit of 100000 and 150000
    // stored bytes, the chunks are 65536 and 34464, and then the room is 0.
    const std::uint64_t room = limit - checker.produced();
    // A cut-off entry skips finish(), because its size and CRC can only be judged on the whole
    // data. An entry of exactly `limit` bytes leaves the loop instead and is checked.
    if (room == 0) return checker.produced();
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>({rest.size(), kChunkSize, room}));
    if (!checker.take(rest.first(take))) return std::unexpected(std::string(Checker::kSizeMismatch));
    rest = rest.subspan(take);
  }
  return checker.finish();
}

}  // namespace

std::optional<Archive> Archive::open(std::span<const std::uint8_t> bytes) {
  // Also keeps the subtraction in the search below from wrapping.
  if (bytes.size() < kEndOfDirectorySize) return std::nullopt;
  // The end record is the last one whose comment fits the bytes after it.
  std::size_t end_record = 0;
  bool found = false;
  // The comment length is a 16-bit field, so the record starts at most 65557 bytes before the end.
  // For 100000 bytes the search stops at 34443.
  const std::size_t lowest = bytes.size() > 0xFFFF + kEndOfDirectorySize ? bytes.size() - 0xFFFF - kEndOfDirectorySize : 0;
  // The condition compares before it decrements, so `at` runs from size - 22 down to `lowest`
  // inclusive.
  for (std::size_t at = bytes.size() - kEndOfDirectorySize + 1; at-- > lowest;) {
    if (u32(bytes, at) == kEndOfDirectorySignature &&
        at + kEndOfDirectorySize + u16(bytes, at + 20) <= bytes.size()) {
      end_record = at;
      found = true;
      break;
    }
  }
  if (!found) return std::nullopt;
  const std::uint16_t disk = u16(bytes, end_record + 4);
  const std::uint16_t directory_disk = u16(bytes, end_record + 6);
  const std::uint16_t entries_here = u16(bytes, end_record + 8);
  const std::uint16_t count = u16(bytes, end_record + 10);
  // Held in 64 bits so that offset plus size cannot wrap in the check below.
  const std::uint64_t directory_size = u32(bytes, end_record + 12);
  const std::uint64_t directory_offset = u32(bytes, end_record + 16);
  // Split archives are not supported.
  if (disk != 0 || directory_disk != 0 || entries_here != count) return std::nullopt;
  if (directory_offset + directory_size > end_record) return std::nullopt;

  Archive archive(bytes, directory_offset);
  archive.entries_.reserve(count);
  std::size_t at = static_cast<std::size_t>(directory_offset);
  const std::size_t directory_end = static_cast<std::size_t>(directory_offset + directory_size);
  for (std::size_t i = 0; i < count; ++i) {
    // `at` never passes the directory's end, because each record is measured before it is stepped
    // over, so the subtraction cannot wrap. One bad header rejects the whole archive.
    if (directory_end - at < kDirectoryHeaderSize || u32(bytes, at) != kDirectoryHeaderSignature) {
      return std::nullopt;
    }
    const std::size_t name_length = u16(bytes, at + 28);
    const std::size_t extra_length = u16(bytes, at + 30);
    const std::size_t comment_length = u16(bytes, at + 32);
    // A 15-byte name with no extra field or comment gives 46 + 15 = 61 bytes to the next header.
    const std::size_t record = kDirectoryHeaderSize + name_length + extra_length + comment_length;
    if (directory_end - at < record) return std::nullopt;
    Entry entry;
    entry.flags = u16(bytes, at + 8);
    entry.method = u16(bytes, at + 10);
    entry.crc = u32(bytes, at + 16);
    entry.compressed_size = u32(bytes, at + 20);
    entry.uncompressed_size = u32(bytes, at + 24);
    entry.local_offset = u32(bytes, at + 42);
    // Values that point into a ZIP64 record: no archive within the input
    // limits needs them.
    if (entry.compressed_size == 0xFFFFFFFF || entry.uncompressed_size == 0xFFFFFFFF ||
        entry.local_offset == 0xFFFFFFFF || u16(bytes, at + 34) != 0) {
      return std::nullopt;
    }
    entry.name = std::string_view(reinterpret_cast<const char*>(bytes.data() + at + kDirectoryHeaderSize), name_length);
    archive.entries_.push_back(entry);
    at += record;
  }
  return archive;
}

std::optional<OpenedEntry> Archive::open_entry(std::size_t index) {
  // An index past the list throws std::out_of_range instead of giving nothing.
  const Entry& entry = entries_.at(index);
  if ((entry.flags & kEncryptedFlag) != 0) return std::nullopt;
  if (entry.method != kStored && entry.method != kDeflated) return std::nullopt;
  const std::uint64_t start = entry.local_offset;
  // The whole fixed header must lie before the directory, which also covers the field reads below.
  if (start + kLocalHeaderSize > directory_offset_ || u32(bytes_, start) != kLocalHeaderSignature) {
    return std::nullopt;
  }
  if ((u16(bytes_, start + 6) & kEncryptedFlag) != 0) return std::nullopt;
  // The lengths come from the local header, whose extra field may differ from the directory's. At
  // offset 0 with a 15-byte name and no extra field, the data starts at 45.
  const std::uint64_t data_start =
      start + kLocalHeaderSize + u16(bytes_, start + 26) + u16(bytes_, start + 28);
  const std::uint64_t end = data_start + entry.compressed_size;
  if (end > directory_offset_) return std::nullopt;
  // Entries sharing bytes would let one archive be read many times over.
  auto next = opened_.lower_bound(start);
  // The opened ranges are sorted and disjoint, so only the two neighbours can collide. After 100
  // to 200, a start of 150 fails and a start of 200 passes. Opening the same entry twice fails
  // here too, since its own range is found.
  if (next != opened_.end() && next->first < end) return std::nullopt;
  if (next != opened_.begin() && std::prev(next)->second > start) return std::nullopt;
  // The range stays claimed whether or not the entry is read afterwards; an entry refused above
  // claims nothing.
  opened_.emplace(start, end);
  return OpenedEntry{&entry, bytes_.subspan(static_cast<std::size_t>(data_start),
                                            static_cast<std::size_t>(entry.compressed_size))};
}

struct EntryReader::Inflater {
  Inflater() {
    // Set before initialisation, which would otherwise fill in zlib's own allocators.
    stream.zalloc = wiping_alloc;
    stream.zfree = wiping_free;
    // Negative window bits select raw deflate, as ZIP stores it, without zlib's header and
    // checksum.
    ok = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
  }
  ~Inflater() {
    if (ok) inflateEnd(&stream);
  }
  // zlib's state points back to this struct, so it must stay at one address; EntryReader holds it
  // by pointer.
  z_stream stream{};
  bool ok = false;
};

// Defined here, where Inflater is complete, as the unique_ptr needs the full type to delete it.
EntryReader::EntryReader() = default;
EntryReader::~EntryReader() = default;

std::expected<std::uint64_t, std::string> EntryReader::read(const OpenedEntry& opened, std::uint64_t limit,
                                                            ChunkSink& sink) {
  // open_entry lets only two methods through, so anything not stored is deflated.
  if (opened.entry->method == kStored) return read_stored(opened, limit, sink);
  return read_deflated(opened, limit, sink);
}

std::expected<std::uint64_t, std::string> EntryReader::read_deflated(const OpenedEntry& opened,
                                                                     std::uint64_t limit, ChunkSink& sink) {
  // Made at the first deflated entry and kept. The reset drops whatever the previous entry left,
  // even if it stopped at its limit or on an error. After a failed initialisation, every later
  // deflated entry gets the same error.
  if (!inflater_) {
    inflater_ = std::make_unique<Inflater>();
    chunk_.resize(kChunkSize);
  } else if (inflater_->ok) {
    inflateReset(&inflater_->stream);
  }
  if (!inflater_->ok) return std::unexpected(std::string("açıcı başlatılamadı"));
  z_stream& zs = inflater_->stream;
  std::span<const std::uint8_t> rest = opened.data;
  Checker checker(*opened.entry, sink);
  for (;;) {
    const std::uint64_t room = limit - checker.produced();
    if (room == 0) return checker.produced();
    const auto want = static_cast<uInt>(std::min<std::uint64_t>(kChunkSize, room));
    // Hand zlib at most what fits its counter; the rest follows.
    const auto give = static_cast<uInt>(std::min<std::size_t>(rest.size(), 1u << 30));
    zs.next_in = const_cast<Bytef*>(rest.data());
    zs.avail_in = give;
    zs.next_out = chunk_.data();
    zs.avail_out = want;
    const int rc = inflate(&zs, Z_NO_FLUSH);
    const std::size_t consumed = give - zs.avail_in;
    const std::size_t got = want - zs.avail_out;
    rest = rest.subspan(consumed);
    // Checked before take(), so output of the failing call does not reach the sink.
    if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT) return std::unexpected(std::string("sıkıştırılmış veri bozuk"));
    if (rc == Z_MEM_ERROR) return std::unexpected(std::string("bellek yetersiz"));
    if (got > 0 && !checker.take(chunk_.span().first(got))) {
      return std::unexpected(std::string(Checker::kSizeMismatch));
    }
    if (rc == Z_STREAM_END) return checker.finish();
    // No progress means that the input ran out before the stream's end. Without this return a
    // truncated entry would loop forever.
    if (got == 0 && consumed == 0) return std::unexpected(std::string("sıkıştırılmış veri eksik"));
  }
}

}  // namespace zuna::zip
