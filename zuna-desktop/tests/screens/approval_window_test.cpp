/*
 * Drives whole frames of the signed-in window while a fill request from the bridge waits for
 * approval. The fixture keeps the sending end of the request channel and gives the App the
 * receiving end; each pick sends a request with its own reply channel and runs the frame that
 * takes it up. The tests then click or move the clock, and read the outcome from the reply
 * channel, the info text and the audit log.
 */
#include <gtest/gtest.h>

#include "app/approval_actions.hpp"
#include "screens/approval_window.hpp"
#include "support/frame_fixture.hpp"

namespace zuna::desktop {
namespace {

using namespace std::chrono_literals;

// Whole frames with a pick waiting on the App's request channel.
struct ApprovalWindow : testing::SignedInFrames {
  bridge::RequestSender requests;

  void SetUp() override {
    testing::SignedInFrames::SetUp();
    auto [sender, receiver] = bridge::make_channel<bridge::BridgeRequest>();
    requests = std::move(sender);
    app.intake.bridge_requests = std::move(receiver);
  }
  // The request is already pending in the App when this returns. The caller has to keep the
  // receiver, since the answer can be read only from it.
  bridge::ReplyReceiver pick(std::string hint) {
    auto [reply, answer] = bridge::make_reply_channel();
    EXPECT_TRUE(requests.send(bridge::BridgeRequest{std::move(reply), std::move(hint)}));
    ui->frame();
    clock.mono += 100ms;  // the next frame comes a moment later
    // A structured binding is not moved implicitly on return, hence the explicit move.
    return std::move(answer);
  }
  // Does not wait: "(none)" means that there is no reply to read at this moment.
  static std::string answer_of(bridge::ReplyReceiver& answer) {
    auto reply = answer.try_receive();
    return reply ? std::string(bridge::reply_json(*reply).view()) : "(none)";
  }
};

TEST_F(ApprovalWindow, ShowsTheRequestItsFilterTheCountdownAndTheCandidates) {
  auto answer = pick("örnek");
  ASSERT_TRUE(app.intake.pending_approval);
  ui->frame();
  const ImGuiWindow* window = panel(kApprovalWindowTitle);
  ASSERT_TRUE(window);
  EXPECT_TRUE(ui->shown("Chrome eklentisi zunadan giriş bilgisi istiyor."));
  EXPECT_TRUE(ui->shown("Eklentideki filtre: örnek"));
  // pick moved the clock by 100 ms, so 59.9 s of the 60 are left, shown as 59. After 30 s more,
  // 29.9 s show as 29.
  EXPECT_TRUE(ui->shown("59 sn içinde onaylanmazsa reddedilir."));
  EXPECT_TRUE(ui->shown("Doldur"));
  EXPECT_TRUE(ui->shown("Vazgeç"));
  EXPECT_FALSE(ui->shown("Eşleşen kayıt yok."));
  // Centred on the screen.
  EXPECT_NEAR(window->Pos.x + window->Size.x * 0.5f, 450.0f, 1.0f);
  EXPECT_NEAR(window->Pos.y + window->Size.y * 0.5f, 380.0f, 1.0f);
  EXPECT_GE(ui->rect("Doldur").GetHeight(), 32.0f);

  clock.mono += 30s;
  ui->frame();
  EXPECT_TRUE(ui->shown("29 sn içinde onaylanmazsa reddedilir."));

  // A search that finds nothing.
  ui->click("##approval_search");
  ui->type("yok");
  ui->frame();
  EXPECT_EQ(app.intake.pending_approval->search, "yok");
  EXPECT_TRUE(ui->shown("Eşleşen kayıt yok."));
  EXPECT_FALSE(ui->shown("Doldur"));
  // Searching neither approves nor refuses; the request is still open.
  EXPECT_EQ(answer_of(answer), "(none)");
}

TEST_F(ApprovalWindow, WithoutAHintThereIsNoFilterLine) {
  auto answer = pick("");
  ui->frame();
  EXPECT_TRUE(ui->shown("Chrome eklentisi zunadan giriş bilgisi istiyor."));
  // rfind from position 0 can match only at the start, so a result of 0 means that the label
  // begins with this text.
  for (const std::string& label : ui->labels()) EXPECT_NE(label.rfind("Eklentideki filtre", 0), 0u) << label;
}

TEST_F(ApprovalWindow, TheHintIsShownOnOneLineCutToTheWindow) {
  // The filter line as drawn: one line as high as the first, inside the
  // window's edge.
  const auto filter_line = [&]() -> std::string {
    for (const std::string& label : ui->labels()) {
      if (label.rfind("Eklentideki filtre: ", 0) == 0) return label;
    }
    return "(none)";
  };
  const auto expect_one_line = [&](const std::string& label) {
    const ImGuiWindow* window = panel(kApprovalWindowTitle);
    ASSERT_TRUE(window);
    const ImRect line = ui->rect(label);
    // The fixed first sentence is the measure for one line, so the check does not depend on the
    // font size.
    EXPECT_EQ(line.GetHeight(), ui->rect("Chrome eklentisi zunadan giriş bilgisi istiyor.").GetHeight()) << label;
    EXPECT_LE(line.Max.x, window->WorkRect.Max.x) << label;
  };

  // A line feed, the line separator U+2028, a control character and a tab each become one space,
  // which is why two spaces stand before "son".
  const std::string broken = "örnek\nikinci satır\u2028üçüncü\x01\tson";
  auto first = pick(broken);
  ui->frame();
  EXPECT_EQ(filter_line(), "Eklentideki filtre: örnek ikinci satır üçüncü  son");
  expect_one_line(filter_line());
  // The audit log keeps the hint as it came.
  EXPECT_EQ(app.audit_log[app.audit_log.size() - 1].target, broken);
  ui->click("Vazgeç");

  // The longest hint the bridge passes on: 120 characters.
  std::string longest;
  // Ten characters twelve times make 120. The "ı" takes two bytes in UTF-8, so the string has 132
  // bytes.
  for (int i = 0; i < 12; ++i) longest += "Gıda Ltd. ";
  auto second = pick(longest);
  ui->frame();
  const std::string cut = filter_line();
  // Without this guard the subtraction below would wrap on a label shorter than the ellipsis.
  ASSERT_GE(cut.size(), std::string_view("…").size());
  EXPECT_EQ(cut.substr(cut.size() - std::string_view("…").size()), "…");
  // The label's fixed beginning takes 20 bytes and the ellipsis 3; what stands between them must
  // be the start of the hint.
  EXPECT_EQ(longest.rfind(cut.substr(20, cut.size() - 20 - 3), 0), 0u) << cut;
  expect_one_line(cut);
}

TEST_F(ApprovalWindow, DoldurAnswersTheLoginAndTheWindowCloses) {
  auto answer = pick("örnek");
  ui->frame();
  ui->click("Doldur");
  EXPECT_FALSE(app.intake.pending_approval);
  EXPECT_EQ(answer_of(answer),
            R"({"ok":true,"password":"portal-şifresi","taxpayer_name":"Örnek Ltd","username":"kullanici","vkn":"1234567890"})");
  EXPECT_EQ(app.info_text, "GİB doldurma onaylandı — kayıt:1234567890.");
  ui->frame();
  EXPECT_FALSE(panel(kApprovalWindowTitle));
}

TEST_F(ApprovalWindow, VazgecRefusesAndTheTimeLimitToo) {
  auto refused = pick("örnek");
  ui->frame();
  ui->click("Vazgeç");
  EXPECT_EQ(answer_of(refused), R"({"error":"Onaylanmadı."})");
  EXPECT_EQ(app.info_text, "GİB doldurma isteği reddedildi (kullanıcı-vazgeçti).");

  auto timed_out = pick("örnek");
  clock.mono += 60s;
  // Moves the last activity along with the clock, so that the refusal comes from the approval's
  // time limit and not from the idle lock.
  app.vault->last_activity = clock.mono;
  ui->frame();
  EXPECT_EQ(answer_of(timed_out), R"({"error":"Onaylanmadı."})");
  EXPECT_EQ(app.info_text, "GİB doldurma isteği reddedildi (onay-zaman-aşımı).");
  EXPECT_FALSE(panel(kApprovalWindowTitle));
}

TEST_F(ApprovalWindow, TheIdleLockRefusesInTheSameFrame) {
  auto answer = pick("örnek");
  // The idle time equals the timeout exactly, so reaching the limit is enough to lock.
  app.vault->last_activity = clock.mono - std::chrono::milliseconds(app.vault->idle_timeout_ms);
  ui->frame();
  EXPECT_FALSE(app.role);
  EXPECT_EQ(answer_of(answer), R"({"error":"Onaylanmadı."})");
  EXPECT_EQ(app.audit_log[app.audit_log.size() - 1],
            (AuditEvent{clock.unix, "bilinmiyor", "bridge-deny", "kilitlenme"}));
}

}  // namespace
}  // namespace zuna::desktop
