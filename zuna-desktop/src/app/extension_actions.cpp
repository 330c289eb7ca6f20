#include "app/extension_actions.hpp"

#include <algorithm>
#include <expected>
#include <optional>
#include <system_error>

#include "app/app.hpp"
#include "app/append_audit.hpp"
#include "app/user_texts.hpp"
#include "bridge/last_ping.hpp"
#include "files/durable_write.hpp"
#include "files/path_text.hpp"
#include "zuna/extension_files.hpp"
#include "zuna/extension_id.hpp"
#include "zuna/json_writer.hpp"

namespace zuna::desktop {
namespace {

constexpr std::string_view kClipboardRefusedText = "Panoya kopyalanamadı.";
// A ping counts for less than an hour.
constexpr std::int64_t kPingValidSeconds = 3599;

// Written whole under a temporary name, then renamed over the old file.
IoStatus write_replacing(FileSystem& files, const std::filesystem::path& target, std::string_view bytes) {
  return replace_file(files, target, temporary_beside(target), bytes);
}

// The browser reads the manifest from wherever it is registered, so its
// path must not depend on the program's working folder.
std::filesystem::path absolute_path(const std::filesystem::path& path) {
  // The overload with an error code reports a failed lookup instead of throwing; the path is then
  // used as given.
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute;
}

using StepResult = std::expected<void, std::string>;

StepResult failed(std::string text) { return std::unexpected(std::move(text)); }

StepResult write_extension_files(FileSystem& files, const std::filesystem::path& folder) {
  for (const auto& file : extension::extension_files()) {
    if (auto r = write_replacing(files, folder / path_from_utf8(file.relative_name), file.bytes); !r) {
      return failed(std::move(r).error().text);
    }
  }
  return {};
}

// The relay beside the running program.
std::expected<std::filesystem::path, std::string> relay_path(App& app) {
  auto program = app.services.program_path();
  if (!program) return std::unexpected(std::move(program).error());
  const std::filesystem::path relay = program->parent_path() / kRelayFileName;
  // Checked before the manifest is written, so a missing relay is not registered with the browser.
  if (!app.services.files->metadata(relay)) {
    return std::unexpected("zuna-bridge.exe bulunamadı (" + path_display_text(relay) +
                           ") — uygulamanın yanında olmalı.");
  }
  return relay;
}

// The registration comes last, so the browser is not pointed at a manifest that failed to be
// written. The copies hold the same text as the file in the data folder.
StepResult register_host(App& app, const std::filesystem::path& relay) {
  FileSystem& files = *app.services.files;
  const std::string manifest = host_manifest_text(path_display_text(relay));
  const std::filesystem::path manifest_path = absolute_path(app.data_folder() / kHostManifestFileName);
  if (auto r = write_replacing(files, manifest_path, manifest); !r) return failed(std::move(r).error().text);
  NativeMessagingHosts& hosts = *app.services.native_messaging_hosts;
  for (const std::filesystem::path& copy : hosts.manifest_copies(kNativeHostName)) {
    if (auto r = write_replacing(files, copy, manifest); !r) return failed(std::move(r).error().text);
  }
  if (!hosts.register_manifest(kNativeHostName, manifest_path)) {
    return failed("Chrome native-messaging kayıt defteri girdisi yazılamadı (reg add) — eklentiyi elle kurun.");
  }
  return {};
}

StepResult set_up_extension(App& app) {
  // A missing relay is found only after this, so the extension files are refreshed even when the
  // set-up then fails.
  if (auto r = write_extension_files(*app.services.files, extension_folder(app)); !r) return r;
  auto relay = relay_path(app);
  if (!relay) return failed(std::move(relay).error());
  return register_host(app, *relay);
}

// No clipboard and a refused write end the same way: the error text is set here, and callers set
// their own info text only on true.
bool copy_text(App& app, std::string_view text) {
  Clipboard* clipboard = app.services.clipboard;
  if (clipboard && clipboard->set_text(text)) return true;
  app.error_text = kClipboardRefusedText;
  return false;
}

}  // namespace

std::filesystem::path extension_folder(const App& app) { return app.data_folder() / kExtensionFolderName; }

std::string extension_folder_text(const App& app) { return path_display_text(extension_folder(app)); }

std::string host_manifest_text(std::string_view relay_path) {
  std::string out = R"({"allowed_origins":[)";
  // The origin ends in a slash, as Chrome expects of the entries in allowed_origins.
  json::write_string(out, "chrome-extension://" + std::string(extension::extension_id) + "/");
  out += R"(],"description":)";
  json::write_string(out, "Zarvel GİB doldurucu köprüsü (yalnızca aktarıcı)");
  out += R"(,"name":)";
  json::write_string(out, kNativeHostName);
  out += R"(,"path":)";
  // The writer adds the quotes and escapes the backslashes of a Windows path, which would
  // otherwise break the JSON.
  json::write_string(out, relay_path);
  out += R"(,"type":"stdio"})";
  return out;
}

ExtensionBadge extension_badge(bool bridge_running, std::int64_t last_ping, std::int64_t now) {
  if (!bridge_running) return {ExtensionLink::BridgeOff, "köprü kapalı — uygulamayı yeniden başlatın"};
  // Zero or less means no ping yet. With the last ping at 1000, now at 4599 is 3599 seconds later
  // and still connected; 4600 is not.
  if (last_ping <= 0 || now - last_ping > kPingValidSeconds) {
    return {ExtensionLink::NotConnected, "eklenti henüz zunaya bağlanmadı"};
  }
  return {ExtensionLink::Connected, "eklenti zunaya bağlandı (" + format_time_ago(last_ping, now) + ")"};
}

ExtensionBadge extension_badge(const App& app) {
  const std::int64_t now = std::max<std::int64_t>(app.services.clock->unix_seconds(), 0);
  return extension_badge(app.intake.bridge_file.has_value(), bridge::last_bridge_ping.load(), now);
}

std::string extension_warning_text() {
  return "Chrome uyarısı normaldir: eklenti mağazadan değil bu klasörden yüklendiği için Chrome her açılışta "
         "\"Geliştirici modu eklentilerini devre dışı bırak\" iletisi gösterebilir. Kapatın (X); eklentiyi "
         "kaldırmayın. Eklenti yalnız " +
         std::string(extension::portal_host()) + "'de çalışır ve siz zunada onaylamadan hiçbir bilgi göndermez.";
}

void prepare_extension(App& app) {
  if (auto r = set_up_extension(app); !r) {
    app.error_text = "Köprü kurulamadı: " + r.error();
    return;
  }
  // The set-up is complete here, so it is audited even when the clipboard then refuses the folder
  // path.
  append_audit(app, "bridge-install", "chrome-eklentisi");
  const std::string folder = extension_folder_text(app);
  if (!copy_text(app, folder)) return;
  app.info_text = "Eklenti dosyaları hazır — klasör yolu panoya kopyalandı (" + folder +
                  "). Şimdi 2. adımdan devam edin: chrome://extensions → Geliştirici modu → Paketlenmemiş öğe "
                  "yükle → bu klasör.";
}

void copy_extensions_page_address(App& app) {
  if (!copy_text(app, kExtensionsPageAddress)) return;
  app.info_text = "Adres kopyalandı — Chrome adres çubuğuna yapıştırıp Enter'a basın.";
}

void copy_extension_folder(App& app) {
  if (!copy_text(app, extension_folder_text(app))) return;
  app.info_text = "Klasör yolu kopyalandı — seçim penceresinde Ctrl+V ile yapıştırın.";
}

void open_extension_folder(App& app) {
  const std::filesystem::path folder = extension_folder(app);
  if (auto r = app.services.folder_opener->open_folder(folder); !r) {
    // The text carries the path, so the folder can still be opened by hand.
    app.error_text = "Klasör açılamadı: " + r.error().text + ". Yolu elle açın: " + path_display_text(folder);
  }
}

}  // namespace zuna::desktop
