// A pipe planted under the name of one of the program's files, or of the
// copy "Yedeği doğrula" reads: opening it would wait for a writer, with the
// window frozen and the vault unlocked. The program goes on as for a file
// it cannot read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <thread>

#include "app/app_exit.hpp"
#include "app/backup_actions.hpp"
#include "app/idle_lock.hpp"
#include "app/lock_actions.hpp"
#include "app/settings_actions.hpp"
#include "support/app_fixture.hpp"

namespace zuna::desktop {
namespace {

using namespace std::chrono_literals;
using testing::AppTest;
using testing::SignedIn;

void plant_pipe(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

// Runs `work`, which must not wait on the pipe. Should it wait, every pipe
// in the pipe's folder (it may have been renamed) is opened and closed from
// here until the work is done, so that the test fails instead of hanging.
bool done_without_waiting(const std::filesystem::path& pipe, const std::function<void()>& work) {
  auto running = std::async(std::launch::async, work);
  if (running.wait_for(10s) == std::future_status::ready) {
    running.get();
    return true;
  }
  // A writer released so finds no reader: its write fails, and must not
  // end the tests.
  ::signal(SIGPIPE, SIG_IGN);
  while (running.wait_for(50ms) != std::future_status::ready) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(pipe.parent_path(), ignored)) {
      if (!entry.is_fifo(ignored)) continue;
      const int fd = ::open(entry.path().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    }
  }
  running.get();
  return false;
}

constexpr const char* kPipeRefused = "Depolama hatası: zuna okunamadı: normal bir dosya değil";

struct PlantedPipe : AppTest {
  // The App started with the pipe in place, checked, then ended as the
  // window ends it.
  void start_check_and_exit(const std::filesystem::path& pipe, const std::function<void(App&)>& check,
                            AppServices s) {
    plant_pipe(pipe);
    EXPECT_TRUE(done_without_waiting(pipe, [&] {
      App app = make(std::move(s));
      check(app);
      on_app_exit(app);
    })) << "waited on " << pipe;
  }
  void start_check_and_exit(const std::filesystem::path& pipe, const std::function<void(App&)>& check) {
    start_check_and_exit(pipe, check, services());
  }
  std::string audit_set_aside() const {
    return "Denetim günlüğü bozuk bulunca arşivlendi (audit.jsonl.corrupt-" + std::to_string(clock.unix) +
           ") ve yeni günlüğe geçildi.";
  }
  AppServices with_real_bridge() {
    AppServices s = services();
    s.start_bridge = [](FileSystem& files, const std::filesystem::path& folder) {
      return bridge::start_bridge(files, folder);
    };
    return s;
  }
};

TEST_F(PlantedPipe, TheVaultFileIsUnreadable) {
  start_check_and_exit(data / "zuna.json", [](App& app) {
    EXPECT_TRUE(app.vault_file_exists);
    EXPECT_FALSE(app.vault);
    EXPECT_EQ(app.error_text, kPipeRefused);
  });
}

TEST_F(PlantedPipe, ThePreviousVaultFileIsOfferedAndThenUnreadable) {
  start_check_and_exit(data / "zuna.json.bak", [](App& app) {
    EXPECT_TRUE(app.bak_file_exists);
    EXPECT_TRUE(app.error_text.empty());
    recover_from_bak_action(app);
    EXPECT_FALSE(app.vault);
    EXPECT_EQ(app.error_text, kPipeRefused);
  });
}

TEST_F(PlantedPipe, TheAuditLogOrItsPreviousVersionIsSetAsideAsDamaged) {
  for (const char* name : {"audit.jsonl", "audit.jsonl.bak"}) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(data);
    start_check_and_exit(data / name, [&](App& app) {
      EXPECT_TRUE(app.audit_log.empty());
      EXPECT_EQ(app.error_text, audit_set_aside());
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(data / name)));
    });
  }
}

TEST_F(PlantedPipe, TheSettingsAreTheDefaultsAndASaveFailsAtOnce) {
  start_check_and_exit(data / "ayar.json", [](App& app) {
    EXPECT_EQ(app.scale_percent, 100u);
    EXPECT_EQ(app.theme, Theme::System);
    EXPECT_TRUE(app.error_text.empty());
    choose_text_scale(app, 130);
    EXPECT_EQ(app.scale_percent, 130u);
    EXPECT_EQ(app.error_text, "Ölçek ayarı kaydedilemedi, bu oturumluk geçerli: beklenmeyen bir sistem hatası");
  });
}

TEST_F(PlantedPipe, TheMarkerIsTheEmptyOne) {
  start_check_and_exit(data / "yedek.json", [](App& app) {
    EXPECT_EQ(app.marker, Marker{});
    EXPECT_FALSE(app.marker_unreadable);
    EXPECT_TRUE(app.error_text.empty());
  });
}

TEST_F(PlantedPipe, TheBridgeFileAtStartLeavesTheBridgeOff) {
  start_check_and_exit(
      data / "bridge.json", [](App& app) { EXPECT_FALSE(app.intake.bridge_file); }, with_real_bridge());
}

// Swapped for a pipe while the program ran: the exit leaves it.
TEST_F(PlantedPipe, TheBridgeFileAtExitIsLeft) {
  const std::filesystem::path bridge_file = data / "bridge.json";
  std::optional<App> app;
  app.emplace(make(with_real_bridge()));
  ASSERT_TRUE(app->intake.bridge_file);
  std::filesystem::remove(bridge_file);
  plant_pipe(bridge_file);
  EXPECT_TRUE(done_without_waiting(bridge_file, [&] {
    on_app_exit(*app);
    app.reset();
  }));
  EXPECT_TRUE(std::filesystem::is_fifo(bridge_file));
}

// The verdict comes at once, and the idle limit still locks the vault.
TEST_F(SignedIn, VerifyingAPipeInPlaceOfTheCopyAnswersAtOnce) {
  const std::filesystem::path copies = home / "kopyalar";
  plant_pipe(copies / "zarvel-kopya-2025-01-01-000000.json");
  app.marker.klasor = copies.string();
  app.marker.kopya_dosya = "zarvel-kopya-2025-01-01-000000.json";
  EXPECT_TRUE(done_without_waiting(copies / *app.marker.kopya_dosya, [&] { verify_last_copy(app); }));
  EXPECT_EQ(app.error_text, "Yedek doğrulanamadı: yedek okunamadı: normal bir dosya değil");
  EXPECT_EQ(app.audit_log[app.audit_log.size() - 1].action, "backup-dogrula");

  clock.mono += std::chrono::milliseconds(app.vault->idle_timeout_ms);
  lock_when_idle(app);
  EXPECT_FALSE(app.role);
  EXPECT_FALSE(app.vault->session);
}

}  // namespace
}  // namespace zuna::desktop
