#pragma once
// The program's start: data folder, single instance, main window.

namespace zuna::desktop {

inline constexpr const char* kAlreadyRunningCaption = "Zarvel";
inline constexpr const char* kAlreadyRunningText =
    "Zarvel zaten çalışıyor — sistem tepsisindeki kalkan simgesinden açın.";

// The process exit status.
int app_main(int argc, char** argv);

}  // namespace zuna::desktop
