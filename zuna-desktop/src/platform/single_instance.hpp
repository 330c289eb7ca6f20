#pragma once
// The claim that keeps a second copy of the program from starting.

#include <filesystem>
#include <string_view>

namespace zuna::desktop {

enum class InstanceClaim {
  First,           // this copy now holds the name for the rest of its life
  AlreadyRunning,  // another copy holds it
  Unprotected,     // the name could not be made; start without protection
};

// Windows: a named mutex. Linux: an exclusive lock on a file named after the
// mutex text in XDG_RUNTIME_DIR, else in the data folder.
InstanceClaim claim_single_instance(std::string_view mutex_name, const std::filesystem::path& data_folder);

}  // namespace zuna::desktop
