#include "bridge/handshake_queue.hpp"

#include <algorithm>

#include "platform/socket.hpp"

namespace zuna::desktop::bridge {

HandshakePlace& HandshakePlace::operator=(HandshakePlace&& other) noexcept {
  if (this != &other) {
    leave();
    queue_ = std::move(other.queue_);
    id_ = other.id_;
  }
  return *this;
}

void HandshakePlace::leave() noexcept {
  if (queue_) queue_->leave(id_);
  queue_.reset();
}

HandshakePlace HandshakeQueue::enter(std::intptr_t socket_handle) {
  const std::lock_guard lock(mutex_);
  // Under the lock: the owner of an ended socket, leaving, waits here, so
  // its socket is still open while it is shut.
  while (!waiting_.empty() && waiting_.size() >= limit_) {
    auto ended = std::find_if(waiting_.begin(), waiting_.end(),
                              [](const Waiting& w) { return !has_unread_bytes(w.socket_handle); });
    if (ended == waiting_.end()) ended = waiting_.begin();
    shutdown_both(ended->socket_handle);
    waiting_.erase(ended);
  }
  const std::uint64_t id = next_id_++;
  waiting_.push_back({id, socket_handle});
  return HandshakePlace(shared_from_this(), id);
}

std::size_t HandshakeQueue::waiting() const {
  const std::lock_guard lock(mutex_);
  return waiting_.size();
}

void HandshakeQueue::leave(std::uint64_t id) noexcept {
  const std::lock_guard lock(mutex_);
  const auto it = std::find_if(waiting_.begin(), waiting_.end(), [id](const Waiting& w) { return w.id == id; });
  if (it != waiting_.end()) waiting_.erase(it);
}

}  // namespace zuna::desktop::bridge
