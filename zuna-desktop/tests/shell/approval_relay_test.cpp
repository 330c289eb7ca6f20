// The whole way of a fill request: the test relay as Chrome starts it, the
// App's own bridge, the approval window clicked through the UI driver, and
// the bytes the relay hands back to the browser.
#include <gtest/gtest.h>

#include "support/relay_process.hpp"

#if !defined(_WIN32) && defined(ZARVEL_TEST_RELAY)
#include "app/approval_actions.hpp"
#include "screens/approval_window.hpp"
#include "support/frame_fixture.hpp"

namespace zuna::desktop {
namespace {

using namespace std::chrono_literals;
using testing::native_frame;
using testing::RelayProcess;

struct RelayApproval : testing::SignedInFrames {
  void SetUp() override {
    testing::SignedInFrames::SetUp();
    // What app_new does with the real bridge.
    auto started = bridge::start_bridge(files, data);
    ASSERT_TRUE(started && started->bridge_file);
    app.intake.bridge_requests = std::move(started->requests);
    app.intake.bridge_file = std::move(started->bridge_file);
  }
  // Frames run until the pick has become the pending approval.
  void frames_until_pending() {
    for (int i = 0; i < 500 && !app.intake.pending_approval; ++i) {
      std::this_thread::sleep_for(10ms);
      ui->frame();
    }
    ASSERT_TRUE(app.intake.pending_approval);
    ui->frame();
    ASSERT_TRUE(panel(kApprovalWindowTitle));
  }
  // The connection thread wipes its copy of the answer after the write
  // (and its copy of the request frame, which was live before).
  static bool secrets_back_to(std::int64_t live) {
    for (int i = 0; i < 500 && secret_stats().live_buffers.load() > live; ++i) std::this_thread::sleep_for(10ms);
    return secret_stats().live_buffers.load() <= live;
  }
  std::vector<AuditEvent> events() const { return {app.audit_log.begin(), app.audit_log.end()}; }
};

TEST_F(RelayApproval, DoldurSendsTheLoginToTheBrowserAndWipesIt) {
  RelayProcess relay(data);
  relay.send(R"({"type":"pick","hint":"örnek"})");
  frames_until_pending();
  const auto live = secret_stats().live_buffers.load();
  const auto wiped = secret_stats().wiped_bytes.load();
  ui->click("Doldur");
  EXPECT_EQ(relay.receive_raw(),
            native_frame(
                R"({"ok":true,"password":"portal-şifresi","taxpayer_name":"Örnek Ltd","username":"kullanici","vkn":"1234567890"})"));
  EXPECT_TRUE(secrets_back_to(live));
  EXPECT_GE(secret_stats().wiped_bytes.load(), wiped + 2 * std::string_view("portal-şifresi").size());
  EXPECT_EQ(events(), (std::vector<AuditEvent>{{clock.unix, "Ayşe", "bridge-req", "örnek"},
                                                {clock.unix, "Ayşe", "bridge-fill", "kayıt:1234567890"}}));
  relay.end_input();
  EXPECT_EQ(relay.wait(), 0);
}

TEST_F(RelayApproval, VazgecReachesTheBrowserAsARefusal) {
  RelayProcess relay(data);
  relay.send(R"({"type":"pick"})");
  frames_until_pending();
  ui->click("Vazgeç");
  EXPECT_EQ(relay.receive_raw(), native_frame(R"({"error":"Onaylanmadı."})"));
  EXPECT_EQ(events(), (std::vector<AuditEvent>{{clock.unix, "Ayşe", "bridge-req", "genel"},
                                                {clock.unix, "Ayşe", "bridge-deny", "kullanıcı-vazgeçti"}}));
  relay.end_input();
  EXPECT_EQ(relay.wait(), 0);
}

TEST_F(RelayApproval, DoldurAfterTheRelayHasGoneRevealsAndRecordsNothing) {
  {
    RelayProcess relay(data);
    relay.send(R"({"type":"pick","hint":"örnek"})");
    frames_until_pending();
  }  // the browser closed the tab: its relay ends, and with it the connection
  for (int i = 0; i < 200 && !app.intake.pending_approval->reply.connection_gone(); ++i) {
    std::this_thread::sleep_for(10ms);
  }
  ui->click("Doldur");
  EXPECT_FALSE(app.intake.pending_approval);
  EXPECT_EQ(events(), (std::vector<AuditEvent>{{clock.unix, "Ayşe", "bridge-req", "örnek"}}));
  EXPECT_EQ(app.error_text, "Tarayıcının isteği zaman aşımına uğradı — Chrome'da yeniden deneyin.");
  EXPECT_NE(app.info_text, "GİB doldurma onaylandı — kayıt:1234567890.");
  ui->frame();
  EXPECT_TRUE(ui->shown("##error_line"));
  EXPECT_FALSE(panel(kApprovalWindowTitle));
}

}  // namespace
}  // namespace zuna::desktop
#endif
