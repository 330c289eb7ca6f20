#pragma once
// Writes ZIP archives in memory, sound or deliberately broken, so that
// workbooks can be built from bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuna::testkit {

class ZipWriter {
 public:
  struct Options {
    // 0 stores, 8 deflates; any other method stores the bytes as they are.
    std::uint16_t method = 8;
    std::uint16_t flags = 0;
    // What the central directory claims instead of the truth.
    std::optional<std::uint32_t> crc{};
    std::optional<std::uint32_t> uncompressed_size{};
    // Compressed bytes written instead of deflating the data.
    std::optional<std::string> raw_data{};
  };

  void add(std::string name, std::string_view data, const Options& options);
  void add(std::string name, std::string_view data) { add(std::move(name), data, Options{}); }
  // Another directory record like record `index`, for the local entry at
  // `local_offset` (by default the same one).
  void add_alias(std::string name, std::size_t index, std::optional<std::uint32_t> local_offset = {});
  // Where the compressed bytes of record `index` begin.
  std::uint32_t data_offset(std::size_t index) const;

  std::vector<std::uint8_t> finish() const;

 private:
  struct Record {
    std::string name;
    std::uint16_t method;
    std::uint16_t flags;
    std::uint32_t crc;
    std::uint32_t compressed_size;
    std::uint32_t uncompressed_size;
    std::uint32_t local_offset;
  };
  std::vector<std::uint8_t> locals_;
  std::vector<Record> records_;
};

// Raw deflate, as ZIP stores it.
std::string deflate_raw(std::string_view data, int level = 6);

struct ZipMember {
  std::string name;
  std::string data;
};
std::vector<std::uint8_t> make_zip(const std::vector<ZipMember>& members);

}  // namespace zuna::testkit
