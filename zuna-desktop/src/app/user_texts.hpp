#pragma once
// The Turkish texts the screens show for errors, times and registry calls,
// and the command that starts the program with Windows.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "zuna/error.hpp"
#include "zuna/records.hpp"

namespace zuna::desktop {

// Shown where the file name of a copy cannot be shown.
inline constexpr std::string_view kUnshowableName = "?";

// "asistan — şifreler gösterilmez", "yetkili" or "yönetici"; "bilinmiyor"
// for none.
std::string_view long_role_label(std::optional<Role> role);

// "asistan", "yetkili" or "yönetici".
std::string_view short_role_label(Role role);

// `role` is the signed-in role, none when nobody is signed in.
std::string vault_error_text(const VaultError& error, std::optional<Role> role);

// "{} sn önce", "{} dk önce", "{} sa önce" or "{} gün önce"; a moment in the
// future counts as now.
std::string format_time_ago(std::int64_t moment, std::int64_t now);
// Measured against the system clock (0 before 1970).
std::string format_time_ago(std::int64_t moment);

std::string registry_error_text(std::string_view operation, std::uint32_t code);

// "\"<program path>\" --tepsi", or "current_exe: {}" with the system's text.
std::expected<std::string, std::string> autostart_command();

}  // namespace zuna::desktop
