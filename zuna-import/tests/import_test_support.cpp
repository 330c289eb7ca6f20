/*
 * Replaces the program's global operator new and delete so that a freed block can be searched for
 * a secret. The new forms go through allocate, which puts the size in front of the block; the
 * delete forms go through release, which searches the contents before freeing them.
 * FreedMemoryProbe turns the search on and off through shared atomics, so one probe may be alive
 * at a time.
 */
#include "import_test_support.hpp"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <ostream>
#include <sstream>

namespace zuna::test {

std::string read_data_file(std::string_view name) {
  std::ifstream in(std::string(ZUNA_IMPORT_TEST_DATA_DIR) + "/" + std::string(name), std::ios::binary);
  // Not fatal: a file that cannot be opened fails the test but still yields an empty text.
  EXPECT_TRUE(in.good()) << name;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

Texts row_texts(const ImportOutcome& outcome) {
  Texts texts;
  for (const ImportRow& row : outcome.rows) {
    texts.push_back({std::string(row.taxpayer_name.view()), std::string(row.vkn.view()),
                     std::string(row.userid.view()), std::string(row.password.view()),
                     std::string(row.note.view())});
  }
  return texts;
}

namespace {

// Blocks carry their size in front, so a freed block can be searched.
constexpr std::size_t kHeader = alignof(std::max_align_t);
std::atomic<const char*> probe_needle{nullptr};
std::atomic<std::size_t> probe_needle_size{0};
std::atomic<std::size_t> probe_hits{0};

// Blocks start zeroed, so that a block the heap hands out again cannot carry
// an earlier block's bytes into the search.
void* allocate(std::size_t size) noexcept {
  auto* block = static_cast<unsigned char*>(std::calloc(1, size + kHeader));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &size, sizeof size);
  return block + kHeader;
}

// Nothing in here may allocate or free through new and delete, or release would call itself;
// string_view searches without a copy.
void release(void* p) noexcept {
  if (p == nullptr) return;
  auto* block = static_cast<unsigned char*>(p) - kHeader;
  const char* needle = probe_needle.load();
  if (needle != nullptr) {
    std::size_t size;
    std::memcpy(&size, block, sizeof size);
    const std::string_view contents(static_cast<const char*>(p), size);
    if (contents.find(std::string_view(needle, probe_needle_size.load())) != std::string_view::npos) ++probe_hits;
  }
  std::free(block);
}

}  // namespace

FreedMemoryProbe::FreedMemoryProbe(std::string_view needle) {
  probe_hits = 0;
  probe_needle_size = needle.size();
  // Goes last: release reads the pointer first and takes a non-null one as a sign that the size is
  // set. The bytes are not copied, so the needle must outlive the probe.
  probe_needle = needle.data();
}
FreedMemoryProbe::~FreedMemoryProbe() { probe_needle = nullptr; }
std::size_t FreedMemoryProbe::unwiped_blocks() const { return probe_hits.load(); }

}  // namespace zuna::test

namespace zuna {
void PrintTo(const VaultError& error, std::ostream* os) { *os << error.message(); }
}  // namespace zuna

void* operator new(std::size_t size) {
  if (void* p = zuna::test::allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return zuna::test::allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return zuna::test::allocate(size); }
void operator delete(void* p) noexcept { zuna::test::release(p); }
void operator delete[](void* p) noexcept { zuna::test::release(p); }
// The size passed in is not needed, as release reads it from the header.
void operator delete(void* p, std::size_t) noexcept { zuna::test::release(p); }
void operator delete[](void* p, std::size_t) noexcept { zuna::test::release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { zuna::test::release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { zuna::test::release(p); }
