#pragma once
// Buffers for secrets: passwords, keys and decrypted plaintexts. The whole
// allocation, spare capacity included, is zeroed before it goes back to the
// heap, and the contents never live in a small-string buffer of their own.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace zuna {

// Zeroes memory in a way the optimiser may not drop.
void secure_wipe(void* data, std::size_t size) noexcept;

// Counts kept by every secret buffer, so tests can see that buffers were
// wiped and released without reading freed memory.
struct SecretStats {
  std::atomic<std::int64_t> live_buffers{0};
  std::atomic<std::uint64_t> wiped_bytes{0};
};
SecretStats& secret_stats() noexcept;

namespace detail {
void* secret_allocate(std::size_t size);
void secret_release(void* data, std::size_t capacity) noexcept;
}  // namespace detail

template <typename T>
class SecretBuffer {
  static_assert(sizeof(T) == 1 && std::is_trivially_copyable_v<T>);

 public:
  SecretBuffer() = default;
  SecretBuffer(const T* data, std::size_t size) { append(data, size); }
  explicit SecretBuffer(std::span<const T> data) : SecretBuffer(data.data(), data.size()) {}
  SecretBuffer(const SecretBuffer& other) : SecretBuffer(other.data_, other.size_) {}
  SecretBuffer(SecretBuffer&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  SecretBuffer& operator=(const SecretBuffer& other) {
    if (this != &other) {
      clear();
      append(other.data_, other.size_);
    }
    return *this;
  }
  SecretBuffer& operator=(SecretBuffer&& other) noexcept {
    if (this != &other) {
      release();
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
      capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
  }
  ~SecretBuffer() { release(); }

  // Wipes and frees the whole allocation; the buffer is empty afterwards.
  void release() noexcept {
    if (data_) detail::secret_release(data_, capacity_);
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
  }
  void clear() noexcept { release(); }

  void reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    auto* fresh = static_cast<T*>(detail::secret_allocate(capacity));
    if (size_) std::memcpy(fresh, data_, size_);
    if (data_) detail::secret_release(data_, capacity_);
    data_ = fresh;
    capacity_ = capacity;
  }
  void append(const T* data, std::size_t size) {
    if (size == 0) return;
    grow_for(size);
    std::memcpy(data_ + size_, data, size);
    size_ += size;
  }
  void append(std::span<const T> data) { append(data.data(), data.size()); }
  void push_back(T value) {
    grow_for(1);
    data_[size_++] = value;
  }
  // New elements are zero.
  void resize(std::size_t size) {
    if (size > size_) {
      grow_for(size - size_);
      std::memset(data_ + size_, 0, size - size_);
    } else if (size < size_) {
      secure_wipe(data_ + size, size_ - size);
    }
    size_ = size;
  }

  T* data() noexcept { return data_; }
  const T* data() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_; }
  std::size_t capacity() const noexcept { return capacity_; }
  bool empty() const noexcept { return size_ == 0; }
  T& operator[](std::size_t i) noexcept { return data_[i]; }
  const T& operator[](std::size_t i) const noexcept { return data_[i]; }
  T* begin() noexcept { return data_; }
  T* end() noexcept { return data_ + size_; }
  const T* begin() const noexcept { return data_; }
  const T* end() const noexcept { return data_ + size_; }
  std::span<const T> span() const noexcept { return {data_, size_}; }
  std::span<T> span() noexcept { return {data_, size_}; }
  std::span<const std::uint8_t> bytes() const noexcept {
    return {reinterpret_cast<const std::uint8_t*>(data_), size_};
  }

  friend bool operator==(const SecretBuffer& a, const SecretBuffer& b) noexcept {
    return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data_, b.data_, a.size_) == 0);
  }

 private:
  void grow_for(std::size_t extra) {
    if (capacity_ - size_ >= extra) return;
    std::size_t wanted = size_ + extra;
    std::size_t doubled = capacity_ * 2;
    reserve(doubled > wanted ? doubled : (wanted < 16 ? 16 : wanted));
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

using SecretBytes = SecretBuffer<std::uint8_t>;

// UTF-8 text that is wiped on release. Converts from std::string_view so that
// texts can be handed in, and views back out; it is never copied into a
// plain std::string by this type.
class SecretString : public SecretBuffer<char> {
 public:
  SecretString() = default;
  SecretString(std::string_view text) : SecretBuffer<char>(text.data(), text.size()) {}
  SecretString(const char* text) : SecretString(std::string_view(text)) {}
  SecretString(const char* data, std::size_t size) : SecretBuffer<char>(data, size) {}
  void append(std::string_view text) { SecretBuffer<char>::append(text.data(), text.size()); }
  using SecretBuffer<char>::append;
  std::string_view view() const noexcept { return {data(), size()}; }
  operator std::string_view() const noexcept { return view(); }

  friend bool operator==(const SecretString& a, const SecretString& b) noexcept {
    return a.view() == b.view();
  }
  friend bool operator==(const SecretString& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const SecretString& a, const char* b) noexcept { return a.view() == b; }
};

// A fixed-size secret such as a 32-byte key; zeroed when destroyed.
template <std::size_t N>
class SecretArray {
 public:
  SecretArray() noexcept { bytes_.fill(0); }
  explicit SecretArray(std::span<const std::uint8_t, N> data) noexcept {
    std::memcpy(bytes_.data(), data.data(), N);
  }
  SecretArray(const SecretArray&) = default;
  SecretArray& operator=(const SecretArray&) = default;
  ~SecretArray() { wipe(); }

  void wipe() noexcept { secure_wipe(bytes_.data(), N); }
  std::uint8_t* data() noexcept { return bytes_.data(); }
  const std::uint8_t* data() const noexcept { return bytes_.data(); }
  static constexpr std::size_t size() noexcept { return N; }
  std::span<std::uint8_t, N> span() noexcept { return std::span<std::uint8_t, N>(bytes_); }
  std::span<const std::uint8_t, N> span() const noexcept { return std::span<const std::uint8_t, N>(bytes_); }
  friend bool operator==(const SecretArray& a, const SecretArray& b) noexcept { return a.bytes_ == b.bytes_; }

 private:
  std::array<std::uint8_t, N> bytes_;
};

using Key32 = SecretArray<32>;

}  // namespace zuna
