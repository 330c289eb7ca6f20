#pragma once
// The Chrome extension's set-up on the settings page: its files written
// into the data folder, the relay registered with the browser as a
// native-messaging host, the badge of the last contact, and the copies and
// the folder the operator needs to load the extension.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zuna::desktop {

struct App;

inline constexpr std::string_view kNativeHostName = "tr.zarvel.kopru";
inline constexpr std::string_view kHostManifestFileName = "tr.zarvel.kopru.json";
inline constexpr std::string_view kRelayFileName = "zuna-bridge.exe";
inline constexpr std::string_view kExtensionFolderName = "extension";
inline constexpr std::string_view kExtensionsPageAddress = "chrome://extensions";

// `extension` in the data folder, and its text as shown and copied.
std::filesystem::path extension_folder(const App& app);
std::string extension_folder_text(const App& app);

// The host manifest: compact JSON with sorted keys, allowing the
// extension's origin only, starting the relay at `relay_path`.
std::string host_manifest_text(std::string_view relay_path);

enum class ExtensionLink : std::uint8_t {
  BridgeOff,     // the bridge did not start
  NotConnected,  // no ping in the last hour
  Connected,
};

struct ExtensionBadge {
  ExtensionLink link = ExtensionLink::BridgeOff;
  std::string text;
};

// A ping counts for 3599 seconds; one from the future counts as now.
ExtensionBadge extension_badge(bool bridge_running, std::int64_t last_ping, std::int64_t now);
// From the App's bridge, the bridge's last ping and the App's clock.
ExtensionBadge extension_badge(const App& app);

// The warning under the steps, naming the portal the extension works on.
std::string extension_warning_text();

// "Eklentiyi hazırla / yenile": the nine files, the relay's place, the host
// manifest and its registration, stopping at the first failure; what was
// written before it stays. On success an audit event and the folder on the
// clipboard.
void prepare_extension(App& app);
// "chrome://extensions adresini kopyala".
void copy_extensions_page_address(App& app);
// "Klasör yolunu kopyala".
void copy_extension_folder(App& app);
// "Klasörü aç": the folder need not exist; nothing creates it here.
void open_extension_folder(App& app);

}  // namespace zuna::desktop
