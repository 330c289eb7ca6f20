#pragma once
// The connections still in their handshake, oldest first. A connection
// arriving while the queue is full ends the oldest silent one instead of
// being refused itself, so that peers that never send a token cannot keep a
// relay out by holding every place and taking back each one that comes
// free.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace zuna::desktop::bridge {

class HandshakeQueue;

// A connection's place in the queue, given back exactly once: when its
// first frame has been read, or with the value. It must go before the
// socket it names is closed.
class HandshakePlace {
 public:
  HandshakePlace(const HandshakePlace&) = delete;
  HandshakePlace& operator=(const HandshakePlace&) = delete;
  HandshakePlace(HandshakePlace&& other) noexcept = default;
  HandshakePlace& operator=(HandshakePlace&& other) noexcept;
  ~HandshakePlace() { leave(); }

  void leave() noexcept;

 private:
  friend class HandshakeQueue;
  HandshakePlace(std::shared_ptr<HandshakeQueue> queue, std::uint64_t id) : queue_(std::move(queue)), id_(id) {}
  std::shared_ptr<HandshakeQueue> queue_;
  std::uint64_t id_ = 0;
};

class HandshakeQueue : public std::enable_shared_from_this<HandshakeQueue> {
 public:
  static std::shared_ptr<HandshakeQueue> make(std::size_t limit) {
    return std::shared_ptr<HandshakeQueue>(new HandshakeQueue(limit));
  }

  // A place for the open socket with this handle. With `limit` places
  // taken, one connection is ended first: the oldest from which no byte is
  // waiting, or the oldest of all when bytes wait on every one. A relay
  // sends its token as it connects, so the silent peers that reconnect as
  // fast as they are ended never end it. Both directions of the ended
  // socket are shut, which wakes its thread; its place is free at once.
  HandshakePlace enter(std::intptr_t socket_handle);
  std::size_t waiting() const;

 private:
  friend class HandshakePlace;
  struct Waiting {
    std::uint64_t id;
    std::intptr_t socket_handle;
  };
  explicit HandshakeQueue(std::size_t limit) : limit_(limit) {}
  void leave(std::uint64_t id) noexcept;

  const std::size_t limit_;
  mutable std::mutex mutex_;
  std::deque<Waiting> waiting_;
  std::uint64_t next_id_ = 1;
};

}  // namespace zuna::desktop::bridge
