#include <windows.h>

#include "platform/single_instance.hpp"
#include "platform/wide_text.hpp"

namespace zuna::desktop {

InstanceClaim claim_single_instance(std::string_view mutex_name, const std::filesystem::path&) {
  const std::wstring name = to_wide(mutex_name);
  HANDLE handle = ::CreateMutexW(nullptr, FALSE, name.c_str());
  const DWORD error = ::GetLastError();
  if (handle == nullptr) return InstanceClaim::Unprotected;
  // The handle stays open, unclosed, until the process ends.
  return error == ERROR_ALREADY_EXISTS ? InstanceClaim::AlreadyRunning : InstanceClaim::First;
}

}  // namespace zuna::desktop
