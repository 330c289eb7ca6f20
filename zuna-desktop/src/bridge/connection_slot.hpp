#pragma once
// A place among a limited number of connections, given back exactly once.

#include <atomic>
#include <memory>
#include <optional>
#include <utility>

namespace zuna::desktop::bridge {

using ConnectionCounter = std::shared_ptr<std::atomic<unsigned>>;

inline ConnectionCounter make_connection_counter() { return std::make_shared<std::atomic<unsigned>>(0u); }

class ConnectionSlot {
 public:
  // A place when fewer than `limit` are taken; none, and the count as it
  // was, otherwise.
  static std::optional<ConnectionSlot> take(const ConnectionCounter& counter, unsigned limit) {
    if (counter->fetch_add(1) >= limit) {
      counter->fetch_sub(1);
      return std::nullopt;
    }
    return ConnectionSlot(counter);
  }

  ConnectionSlot(const ConnectionSlot&) = delete;
  ConnectionSlot& operator=(const ConnectionSlot&) = delete;
  ConnectionSlot(ConnectionSlot&& other) noexcept = default;
  ConnectionSlot& operator=(ConnectionSlot&& other) noexcept {
    if (this != &other) {
      release();
      counter_ = std::move(other.counter_);
    }
    return *this;
  }
  ~ConnectionSlot() { release(); }

  void release() noexcept {
    if (counter_) counter_->fetch_sub(1);
    counter_.reset();
  }

 private:
  explicit ConnectionSlot(ConnectionCounter counter) : counter_(std::move(counter)) {}
  ConnectionCounter counter_;
};

}  // namespace zuna::desktop::bridge
