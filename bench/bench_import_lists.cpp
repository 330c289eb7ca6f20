// Time and peak heap of the import on the largest lists the limits accept,
// on typical lists, and on 5 MiB inputs refused at a limit.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "workbook_builder.hpp"
#include "zip_writer.hpp"
#include "zuna/import/csv_reader.hpp"
#include "zuna/import/xlsx.hpp"

namespace {

// Every heap block carries its size, so the live total and its peak are
// known at each moment.
constexpr std::size_t kHeader = alignof(std::max_align_t);
// Both count requested sizes without the headers. peak_bytes only rises here; run lowers it to the
// live total before each import.
std::size_t live_bytes = 0;
std::size_t peak_bytes = 0;

// Kept out of line: inlined into the callers of delete, the compiler takes
// the header arithmetic for a mismatched free.
[[gnu::noinline]] void* counted_allocate(std::size_t size) noexcept {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &size, sizeof size);
  live_bytes += size;
  if (live_bytes > peak_bytes) peak_bytes = live_bytes;
  // malloc's block is aligned for any ordinary type, and kHeader is that alignment, so the address
  // behind the header is aligned as well.
  return block + kHeader;
}

// Takes only pointers from counted_allocate: the size is read from the header in front of p. Null
// is let through because deleting null is allowed.
[[gnu::noinline]] void counted_release(void* p) noexcept {
  if (p == nullptr) return;
  auto* block = static_cast<unsigned char*>(p) - kHeader;
  std::size_t size;
  std::memcpy(&size, block, sizeof size);
  live_bytes -= size;
  std::free(block);
}

}  // namespace

// Replaces the global allocation for the whole program, so what the importers and the standard
// library take through new is counted too. Each form of new and delete here must use the header,
// or a block would be freed at the wrong address. The forms for over-aligned types are not
// replaced, so their blocks stay uncounted.
void* operator new(std::size_t size) {
  if (void* p = counted_allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted_allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted_allocate(size); }
void operator delete(void* p) noexcept { counted_release(p); }
void operator delete[](void* p) noexcept { counted_release(p); }
// The size passed in is ignored; the header holds the one that was counted.
void operator delete(void* p, std::size_t) noexcept { counted_release(p); }
void operator delete[](void* p, std::size_t) noexcept { counted_release(p); }

namespace {

using zuna::ImportLimits;
using zuna::testkit::ZipMember;

constexpr std::size_t kMiB = 1024 * 1024;

// length must be at least 1, since the first character is overwritten; with 'x' there, no text
// starts with a space or a digit.
std::string random_text(std::mt19937& rng, std::size_t length) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
  // Both bounds are inclusive: the array has 63 characters and a terminating zero, so 64 - 2 = 62
  // is the index of the last one, the space.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string text(length, ' ');
  for (char& c : text) c = kLetters[pick(rng)];
  text.front() = 'x';
  return text;
}

// Ten digits, different for each row: 0 gives 1000000000, 1 gives 1000007919 and 999 gives
// 1007911081.
std::string vkn(std::size_t i) {
  std::string digits = std::to_string(1000000000 + i * 7919);
  return digits.substr(digits.size() - 10);
}

// A header of the five fields and `extra` more columns, then 999 rows of
// `field` bytes per cell.
std::string csv_list(std::size_t extra, std::size_t field) {
  // The fixed seed makes each run measure the same list.
  std::mt19937 rng(7);
  std::string csv = "\xEF\xBB\xBFMükellef Adı;Vergi Kimlik No;Kullanıcı Kodu;Şifre;Açıklama";
  for (std::size_t c = 0; c < extra; ++c) {
    csv += ";Ek";
    csv += std::to_string(c + 1);
  }
  csv += "\r\n";
  for (std::size_t r = 0; r < 999; ++r) {
    // A field above 20 selects long random texts, anything less the short ones of a typical list.
    // With extra columns, field must be at least 1 for random_text.
    if (field > 20) {
      csv += random_text(rng, field);
    } else {
      csv += "Mükellef ";
      csv += std::to_string(r);
    }
    // The tax number, then the user code, which is the next row's tax number: row 0 gets
    // 1000000000 and 1000007919.
    for (const std::string& number : {vkn(r), vkn(r + 1)}) {
      csv += ';';
      csv += number;
    }
    // The password is quoted and ends in a doubled quote, a semicolon and an x. The reader has to
    // unescape the quote and keep the semicolon as text, so the value is the random text plus
    // three characters.
    csv += ";\"";
    csv += random_text(rng, field > 20 ? field : 12);
    csv += "\"\";x\";";
    csv += field > 20 ? random_text(rng, field) : std::string("not");
    for (std::size_t c = 0; c < extra; ++c) {
      csv += ';';
      csv += random_text(rng, field);
    }
    csv += "\r\n";
  }
  return csv;
}

// attributes must bring its own leading space, and value goes in unescaped; the callers pass only
// digits.
std::string sheet_cell(std::size_t column, std::size_t row, std::string_view attributes, std::string_view value) {
  std::string cell = "<c r=\"";
  cell += zuna::testkit::column_name(static_cast<std::uint32_t>(column));
  cell += std::to_string(row);
  cell += '"';
  cell += attributes;
  cell += "><v>";
  cell += value;
  cell += "</v></c>";
  return cell;
}

// The list as a spreadsheet program saves it: shared strings for the texts,
// numbers for the tax numbers under a format of ten zeros.
std::vector<std::uint8_t> workbook(std::size_t columns, std::size_t text) {
  std::mt19937 rng(11);
  std::vector<std::string> shared;
  std::string rows = "<row r=\"1\">";
  const char* headers[] = {"Mükellef Adı", "VKN", "Kullanıcı Kodu", "Şifre", "Not"};
  for (std::size_t c = 0; c < columns; ++c) {
    // A text cell holds the index of its shared string, so each push comes before the cell that
    // refers to it by size() - 1.
    shared.push_back(c < 5 ? std::string(headers[c]) : std::string("Ek").append(std::to_string(c)));
    rows += sheet_cell(c, 1, " t=\"s\"", std::to_string(shared.size() - 1));
  }
  rows += "</row>";
  for (std::size_t r = 2; r <= 1000; ++r) {
    rows += "<row r=\"";
    rows += std::to_string(r);
    rows += "\">";
    for (std::size_t c = 0; c < columns; ++c) {
      if (c == 1) {
        // Style 1 is the second entry of the style list below, format 164. Row 2 stores 100000002,
        // nine digits, which that format shows as 0100000002; the import must restore the leading
        // zero.
        rows += sheet_cell(c, r, " s=\"1\"", std::to_string(100000000 + r));
      } else {
        shared.push_back(random_text(rng, text));
        rows += sheet_cell(c, r, " t=\"s\"", std::to_string(shared.size() - 1));
      }
    }
    rows += "</row>";
  }
  return zuna::testkit::make_zip({
      {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
      {"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook/>"},
      {"xl/styles.xml", zuna::testkit::styles_xml({{164, "0000000000"}}, {0, 164})},
      {"xl/sharedStrings.xml", zuna::testkit::shared_strings_xml(shared)},
      {"xl/worksheets/sheet1.xml", zuna::testkit::worksheet_xml(rows)},
  });
}

// 5 MiB: an incompressible picture and a worksheet that inflates past the
// 30 MiB budget.
std::vector<std::uint8_t> workbook_bomb() {
  std::string cells = "<row>";
  while (cells.size() < 40 * kMiB) cells += "<c r=\"A1\"><v>0</v></c>";
  // Compressed first, because its size decides how long the picture may be. The repeated cell
  // shrinks to a small part of its 40 MiB.
  const std::string bomb = zuna::testkit::deflate_raw(cells, 9);
  std::mt19937 rng(3);
  std::string picture(5 * kMiB - bomb.size() - 300, '\0');
  for (char& c : picture) c = static_cast<char>(rng());
  zuna::testkit::ZipWriter writer;
  // Method 0 stores the picture uncompressed, so its random bytes take their full length in the
  // archive.
  writer.add("xl/media/image1.png", picture, {.method = 0});
  writer.add("xl/worksheets/sheet1.xml", cells, {.raw_data = bomb});
  auto bytes = writer.finish();
  return bytes;
}

// Times one import per iteration and reports the highest heap growth of them all. An outcome other
// than expect_ok ends the benchmark with an error, so a changed limit cannot pass as a faster run.
template <typename Import>
void run(benchmark::State& state, const std::vector<std::uint8_t>& input, Import import, bool expect_ok) {
  std::size_t peak = 0;
  for (auto _ : state) {
    // The input is already on the heap, so taking this total off the peak leaves only what the
    // import itself added.
    const std::size_t before = live_bytes;
    peak_bytes = live_bytes;
    {
      auto result = import(std::span<const std::uint8_t>(input), ImportLimits{});
      if (result.has_value() != expect_ok) {
        state.SkipWithError(result ? "accepted" : result.error().message().c_str());
        break;
      }
      benchmark::DoNotOptimize(result);
    }
    // The result is destroyed by now, within the timed part, but peak_bytes keeps the mark. The
    // next iteration thus starts without this one's memory.
    peak = std::max(peak, peak_bytes - before);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
  state.counters["input_MiB"] = static_cast<double>(input.size()) / kMiB;
  state.counters["peak_MiB"] = static_cast<double>(peak) / kMiB;
  state.counters["peak_x_input"] = static_cast<double>(peak) / static_cast<double>(input.size());
}

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// The library may call a benchmark function several times to settle the iteration count; the
// static input is built on the first call only.
void BM_CsvLargestAccepted(benchmark::State& state) {
  // 25 columns of about 200 bytes: just under 5 MiB of input and 5000000
  // stored bytes.
  static const auto input = bytes_of(csv_list(20, 199));
  run(state, input, zuna::import_csv, true);
}
// No extra columns and short texts: names such as "Mükellef 0", 12 random characters in each
// password and the note "not".
void BM_CsvTypicalList(benchmark::State& state) {
  static const auto input = bytes_of(csv_list(0, 0));
  run(state, input, zuna::import_csv, true);
}
void BM_CsvRefusedAtTotal(benchmark::State& state) {
  std::string csv = csv_list(20, 210);
  // The 999 rows of 4882 bytes come to about 4.88 million bytes, so this lengthens the text: a
  // last line of some 365000 x's fills it up to exactly 5 MiB.
  csv.resize(5 * kMiB, 'x');
  static const auto input = bytes_of(csv);
  run(state, input, zuna::import_csv, false);
}
void BM_XlsxLargestAccepted(benchmark::State& state) {
  // 19 columns of 256-byte shared strings: the worksheet's total and the
  // shared strings' total both just under 5000000.
  static const auto input = workbook(19, 256);
  run(state, input, zuna::import_xlsx, true);
}
// Five columns, so the header row holds just the named fields and no "Ek" columns.
void BM_XlsxTypicalList(benchmark::State& state) {
  static const auto input = workbook(5, 16);
  run(state, input, zuna::import_xlsx, true);
}
void BM_XlsxRefusedAtUnzipBudget(benchmark::State& state) {
  static const auto input = workbook_bomb();
  run(state, input, zuna::import_xlsx, false);
}

BENCHMARK(BM_CsvLargestAccepted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvTypicalList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvRefusedAtTotal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XlsxLargestAccepted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XlsxTypicalList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XlsxRefusedAtUnzipBudget)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
