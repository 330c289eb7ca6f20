#include "shell/app_main.hpp"

#include <imgui.h>

#include <cstdio>
#include <string>

#include "app/app.hpp"
#include "files/data_folder.hpp"
#include "platform/message_box.hpp"
#include "platform/process.hpp"
#include "platform/single_instance.hpp"
#include "platform/tray.hpp"
#include "shell/instance_name.hpp"
#include "shell/main_window.hpp"
#include "shell/system_services.hpp"

namespace zuna::desktop {
namespace {

std::unique_ptr<App> create_main_app(Clipboard& clipboard, const std::vector<std::string>& arguments) {
  // The program's own Ctrl with plus, minus and 0 set the text scale; the
  // toolkit has no keyboard zoom, and its mouse-wheel zoom stays off.
  ImGui::GetIO().FontAllowUserScaling = false;
  AppServices services = system_services();
  services.clipboard = &clipboard;
  services.tray = &system_tray();
  return app_or_exit(arguments, std::move(services));
}

}  // namespace

int report_no_window(std::string_view diagnostic, const ShowMessage& show) {
  std::fprintf(stderr, "Error: %.*s\n", static_cast<int>(diagnostic.size()), diagnostic.data());
  show(kNoWindowCaption, std::string(kNoWindowText) + "\n\nAyrıntı: " + std::string(diagnostic));
  return 1;
}

int app_main(int argc, char** argv) {
  const std::filesystem::path folder = data_folder();
  // Before anything is read from it or put into it, the single-instance
  // lock included.
  if (auto refusal = data_folder_refusal(folder)) {
    show_information(kStartMessageCaption, *refusal);
    return 1;
  }
  if (claim_single_instance(instance_name(folder), folder) == InstanceClaim::AlreadyRunning) {
    show_information(kStartMessageCaption, kAlreadyRunningText);
    return 0;
  }
  const std::vector<std::string> arguments = program_arguments(argc, argv);
  auto ran = run_main_window([&](Clipboard& clipboard) { return create_main_app(clipboard, arguments); });
  if (!ran) return report_no_window(ran.error(), show_error);
  return 0;
}

}  // namespace zuna::desktop
