#include <windows.h>

#include <string>

#include "platform/io_error.hpp"
#include "platform/native_messaging.hpp"
#include "platform/wide_text.hpp"

namespace zuna::desktop {
namespace {

class RegistryHosts final : public NativeMessagingHosts {
 public:
  std::vector<std::filesystem::path> manifest_copies(std::string_view) override { return {}; }

  // Written directly rather than through `reg add`: the same value, with
  // no command line to quote and no child process to wait for.
  IoStatus register_manifest(std::string_view host_name, const std::filesystem::path& manifest) override {
    const std::wstring key = L"Software\\Google\\Chrome\\NativeMessagingHosts\\" + to_wide(host_name);
    const std::wstring value = manifest.wstring();
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    const LSTATUS status = ::RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), nullptr, REG_SZ, value.c_str(), bytes);
    if (status != ERROR_SUCCESS) return std::unexpected(io_error_from_code(static_cast<int>(status)));
    return {};
  }
};

}  // namespace

NativeMessagingHosts& system_native_messaging_hosts() {
  static RegistryHosts hosts;
  return hosts;
}

}  // namespace zuna::desktop
