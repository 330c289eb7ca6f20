#include "zuna/json_writer.hpp"

#include <charconv>

namespace zuna::json {
namespace {

template <typename Out>
void append(Out& out, std::string_view text) {
  out.append(text.data(), text.size());
}

template <typename Out>
void write_string_to(Out& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const char* escape = nullptr;
    switch (c) {
      case '"': escape = "\\\""; break;
      case '\\': escape = "\\\\"; break;
      case '\b': escape = "\\b"; break;
      case '\f': escape = "\\f"; break;
      case '\n': escape = "\\n"; break;
      case '\r': escape = "\\r"; break;
      case '\t': escape = "\\t"; break;
      default: break;
    }
    if (escape == nullptr && c >= 0x20) continue;
    out.append(text.data() + run, i - run);
    run = i + 1;
    if (escape) {
      append(out, escape);
    } else {
      const char u[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
      out.append(u, sizeof u);
    }
  }
  out.append(text.data() + run, text.size() - run);
  out.push_back('"');
}

template <typename Out, typename Int>
void write_number_to(Out& out, Int value) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  out.append(buf, static_cast<std::size_t>(end - buf));
  secure_wipe(buf, sizeof buf);  // the digits of a key byte stay nowhere
}

}  // namespace

void write_string(std::string& out, std::string_view text) { write_string_to(out, text); }
void write_string(SecretString& out, std::string_view text) { write_string_to(out, text); }
void write_int(std::string& out, std::int64_t value) { write_number_to(out, value); }
void write_int(SecretString& out, std::int64_t value) { write_number_to(out, value); }
void write_uint(std::string& out, std::uint64_t value) { write_number_to(out, value); }
void write_uint(SecretString& out, std::uint64_t value) { write_number_to(out, value); }

void write_bytes_compact(SecretString& out, std::span<const std::uint8_t> bytes) {
  out.push_back('[');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) out.push_back(',');
    write_number_to(out, static_cast<unsigned>(bytes[i]));
  }
  out.push_back(']');
}

}  // namespace zuna::json
