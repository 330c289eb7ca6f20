#pragma once
// A reader of ZIP archives held in memory: the central directory, stored and
// deflated entries, nothing else. Sizes and CRC come from the central
// directory; the entries' bytes may not overlap, so all entries together
// never read more compressed bytes than the archive holds.

#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zuna/secret.hpp"

namespace zuna::zip {

struct Entry {
  std::string_view name;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t crc = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t uncompressed_size = 0;
  std::uint64_t local_offset = 0;
};

// An entry whose header was checked, with its compressed bytes.
struct OpenedEntry {
  const Entry* entry = nullptr;
  std::span<const std::uint8_t> data;
};

class ChunkSink {
 public:
  virtual void accept(std::span<const std::uint8_t> chunk) = 0;

 protected:
  ~ChunkSink() = default;
};

class Archive {
 public:
  // Nothing when the bytes hold no readable central directory.
  static std::optional<Archive> open(std::span<const std::uint8_t> bytes);

  const std::vector<Entry>& entries() const noexcept { return entries_; }

  // Checks entry `index`: its local header, that it is neither encrypted nor
  // compressed by another method than stored or deflate, and that its bytes
  // overlap no entry opened before. Nothing when it cannot be opened.
  std::optional<OpenedEntry> open_entry(std::size_t index);

 private:
  Archive(std::span<const std::uint8_t> bytes, std::uint64_t directory_offset)
      : bytes_(bytes), directory_offset_(directory_offset) {}

  std::span<const std::uint8_t> bytes_;
  std::uint64_t directory_offset_;
  std::vector<Entry> entries_;
  // Byte ranges of the entries opened so far: start to end.
  std::map<std::uint64_t, std::uint64_t> opened_;
};

// Decompresses opened entries, one after another, with one decompressor
// and one chunk buffer for all of them.
class EntryReader {
 public:
  EntryReader();
  ~EntryReader();
  EntryReader(const EntryReader&) = delete;
  EntryReader& operator=(const EntryReader&) = delete;

  // Hands the entry's bytes to `sink` in chunks, stopping once `limit`
  // bytes were produced. Gives the number produced, or the reason the data
  // is unreadable. The size and CRC are checked when the data ends within
  // the limit.
  std::expected<std::uint64_t, std::string> read(const OpenedEntry& opened, std::uint64_t limit, ChunkSink& sink);

 private:
  struct Inflater;
  std::expected<std::uint64_t, std::string> read_deflated(const OpenedEntry& opened, std::uint64_t limit,
                                                          ChunkSink& sink);
  std::unique_ptr<Inflater> inflater_;
  SecretBytes chunk_;
};

}  // namespace zuna::zip
