/*
 * Writes ZIP archives in memory. Adding an entry appends its local header and data to one buffer
 * and keeps a record, from which finish() later writes the central directory and end record behind
 * a copy of that buffer. Options can replace the CRC, the size or the stored bytes, so an archive
 * can be made to contradict itself. finish() changes no state, so entries may be added after it
 * and a longer archive written.
 */
#include "zip_writer.hpp"

#include <zlib.h>

#include <stdexcept>

namespace zuna::testkit {
namespace {

// Low byte first; bits above the 16th are dropped.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
void put_bytes(std::vector<std::uint8_t>& out, std::string_view bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

}  // namespace

std::string deflate_raw(std::string_view data, int level) {
  z_stream zs{};
  if (deflateInit2(&zs, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  // The bound is large enough for the whole output, so a single deflate call with Z_FINISH
  // completes the stream.
  std::string out(deflateBound(&zs, static_cast<uLong>(data.size())), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  // The length is taken before the stream is released, and the result is judged only after that,
  // so a failure does not leak zlib's state.
  out.resize(zs.total_out);
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

void ZipWriter::add(std::string name, std::string_view data, const Options& options) {
  std::string stored;
  // Raw bytes go in as they are, whatever the method says. The compressed size follows them, while
  // the CRC and the uncompressed size still come from `data` unless overridden.
  if (options.raw_data) stored = *options.raw_data;
  else if (options.method == 8) stored = deflate_raw(data);
  else stored = std::string(data);
  // Built before anything is appended, because the buffer's present size is the entry's local
  // offset. `name` is moved from here, so the header below uses record.name.
  Record record{std::move(name),
                options.method,
                options.flags,
                options.crc.value_or(static_cast<std::uint32_t>(
                    crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())))),
                static_cast<std::uint32_t>(stored.size()),
                options.uncompressed_size.value_or(static_cast<std::uint32_t>(data.size())),
                static_cast<std::uint32_t>(locals_.size())};
  put32(locals_, 0x04034b50);
  put16(locals_, 20);
  put16(locals_, record.flags);
  put16(locals_, record.method);
  put32(locals_, 0);  // time and date
  put32(locals_, record.crc);
  put32(locals_, record.compressed_size);
  put32(locals_, record.uncompressed_size);
  put16(locals_, static_cast<std::uint32_t>(record.name.size()));
  put16(locals_, 0);
  put_bytes(locals_, record.name);
  put_bytes(locals_, stored);
  records_.push_back(std::move(record));
}

void ZipWriter::add_alias(std::string name, std::size_t index, std::optional<std::uint32_t> local_offset) {
  // Only the directory gains an entry; no local header or data is written. Two entries then share
  // the same bytes, or the new one points to the given offset.
  Record record = records_.at(index);
  record.name = std::move(name);
  if (local_offset) record.local_offset = *local_offset;
  records_.push_back(std::move(record));
}

std::uint32_t ZipWriter::data_offset(std::size_t index) const {
  const Record& record = records_.at(index);
  // 30 bytes of fixed header plus the name, as add() writes no extra field. A first entry named
  // "a.xml" has its data at 35.
  return record.local_offset + 30 + static_cast<std::uint32_t>(record.name.size());
}

std::vector<std::uint8_t> ZipWriter::finish() const {
  // The local part comes first, so the offsets in the records are also offsets in the archive.
  std::vector<std::uint8_t> out = locals_;
  const auto directory_offset = static_cast<std::uint32_t>(out.size());
  for (const Record& r : records_) {
    put32(out, 0x02014b50);
    put16(out, 20);
    put16(out, 20);
    put16(out, r.flags);
    put16(out, r.method);
    put32(out, 0);
    put32(out, r.crc);
    put32(out, r.compressed_size);
    put32(out, r.uncompressed_size);
    put16(out, static_cast<std::uint32_t>(r.name.size()));
    put16(out, 0);  // extra
    put16(out, 0);  // comment
    put16(out, 0);  // disk
    put16(out, 0);  // internal attributes
    put32(out, 0);  // external attributes
    put32(out, r.local_offset);
    put_bytes(out, r.name);
  }
  // Measured before the end record is appended, which does not count as part of the directory.
  const auto directory_size = static_cast<std::uint32_t>(out.size() - directory_offset);
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  // Entries on this disk and entries in total: Archive::open refuses an archive where the two
  // differ.
  put16(out, static_cast<std::uint32_t>(records_.size()));
  put16(out, static_cast<std::uint32_t>(records_.size()));
  put32(out, directory_size);
  put32(out, directory_offset);
  put16(out, 0);
  return out;
}

std::vector<std::uint8_t> make_zip(const std::vector<ZipMember>& members) {
  ZipWriter writer;
  for (const ZipMember& m : members) writer.add(m.name, m.data);
  return writer.finish();
}

}  // namespace zuna::testkit
