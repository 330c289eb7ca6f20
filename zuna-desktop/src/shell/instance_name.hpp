#pragma once
// The name that only one running copy per data folder may hold.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zuna::desktop {

inline constexpr std::string_view kInstanceNamePrefix = "Local\\zarvel-tek-ornek";

std::uint64_t fnv1a_64(std::string_view bytes) noexcept;

// The prefix, "-" and 16 lower-case hex digits of FNV-1a 64 over the bytes.
std::string instance_name_for_bytes(std::string_view folder_bytes);

std::string instance_name(const std::filesystem::path& data_folder);

}  // namespace zuna::desktop
