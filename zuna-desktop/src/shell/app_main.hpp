#pragma once
// The program's start: data folder, single instance, main window.

#include <functional>
#include <string_view>

namespace zuna::desktop {

inline constexpr const char* kStartMessageCaption = "Zarvel";
inline constexpr const char* kAlreadyRunningText =
    "Zarvel zaten çalışıyor — sistem tepsisindeki kalkan simgesinden açın.";

inline constexpr const char* kNoWindowCaption = "Zarvel";
inline constexpr const char* kNoWindowText =
    "Zarvel penceresi açılamadı: bu bilgisayarda ekrana çizim yapılamıyor. Ekran kartı sürücüsünü denetleyin ya "
    "da bilgi işlem sorumlunuza başvurun.";

// Shows a message with a caption and waits until it is dismissed.
using ShowMessage = std::function<void(std::string_view caption, std::string_view text)>;

// No window could be made: "Error: " and the diagnostic on standard error,
// a message box that says so (the diagnostic below the text), and exit
// status 1. A windowed program has no console, so the box is what a double
// click shows.
int report_no_window(std::string_view diagnostic, const ShowMessage& show);

// The process exit status.
int app_main(int argc, char** argv);

}  // namespace zuna::desktop
