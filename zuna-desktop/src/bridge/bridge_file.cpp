#include "bridge/bridge_file.hpp"

#include <optional>

#include "files/file_reads.hpp"
#include "platform/process.hpp"
#include "zuna/json_reader.hpp"
#include "zuna/json_writer.hpp"

namespace zuna::desktop::bridge {
namespace {

// The file is a few dozen bytes; anything far larger is not ours.
constexpr std::uint64_t kReadLimit = 4096;

}  // namespace

std::optional<BridgeFileFields> read_bridge_file_text(std::string_view text) {
  json::Reader reader(text);
  auto type = reader.peek();
  if (!type || *type != json::Type::Object || !reader.begin_object()) return std::nullopt;
  BridgeFileFields fields;
  std::string key;
  for (;;) {
    auto more = reader.next_key(key);
    if (!more) return std::nullopt;
    if (!*more) break;
    json::ReadResult<void> read;
    if (key == "pid") {
      read = json::store(reader.read_u64(), fields.pid);
    } else if (key == "port") {
      read = json::store(reader.read_u64(), fields.port);
    } else if (key == "token") {
      std::string token;
      read = reader.read_string(token);
      fields.token = std::move(token);
    } else {
      // Unknown members are tolerated, but a value that cannot be skipped still fails the whole
      // text.
      read = reader.skip_value();
    }
    if (!read) return std::nullopt;
  }
  if (!reader.finish()) return std::nullopt;
  return fields;
}

std::string bridge_file_text(std::uint32_t pid, std::uint16_t port, std::string_view token) {
  std::string text = "{\"pid\":";
  json::write_uint(text, pid);
  text += ",\"port\":";
  json::write_uint(text, port);
  text += ",\"token\":";
  json::write_string(text, token);
  text += '}';
  return text;
}

IoStatus write_bridge_file(FileSystem& files, const std::filesystem::path& path, std::string_view text) {
  auto file = files.create_private_file(path);
  if (!file) return std::unexpected(std::move(file).error());
  if (auto written = (*file)->write(text); !written) return written;
  // Closing can fail too, so its status decides the result after a good write.
  return (*file)->close();
}

BridgeFileGuard& BridgeFileGuard::operator=(BridgeFileGuard&& other) noexcept {
  if (this != &other) {
    // Must come before the path is replaced, or the file held so far would never be removed.
    remove_bridge_file(*this);
    files_ = other.files_;
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

BridgeFileGuard::~BridgeFileGuard() { remove_bridge_file(*this); }

void remove_bridge_file(BridgeFileGuard& guard, std::uint32_t own_pid) {
  const std::filesystem::path path = std::exchange(guard.path_, {});
  if (path.empty()) return;
  auto text = read_own_file(*guard.files_, path, kReadLimit);
  if (!text) return;
  const auto fields = read_bridge_file_text(*text);
  if (!fields || fields->pid != std::optional<std::uint64_t>(own_pid)) return;
  (void)guard.files_->remove_file(path);
}

void remove_bridge_file(BridgeFileGuard& guard) { remove_bridge_file(guard, current_process_id()); }

}  // namespace zuna::desktop::bridge
