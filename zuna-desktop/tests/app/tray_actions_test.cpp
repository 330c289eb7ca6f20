/*
 * Checks how the app lives in the tray and what it does as it exits. The tray tests run the tray
 * steps of a frame in their fixed order against a fake window and a fake tray, then compare the
 * recorded window commands with the app's presence state. In that state a saved position doubles
 * as the sign that the window is hidden: hiding stores it, and showing the window uses it up. The
 * exit tests call on_app_exit directly and look at the three things it settles: a copied password,
 * a pending approval and the bridge file.
 */
#include <gtest/gtest.h>

#include "app/app.hpp"
#include "app/app_exit.hpp"
#include "app/tray_actions.hpp"
#include "bridge/bridge_file.hpp"
#include "platform/process.hpp"
#include "support/app_fixture.hpp"
#include "support/fake_window.hpp"

namespace zuna::desktop {
namespace {

using testing::FakeTray;
using testing::FakeWindow;
using Commands = std::vector<std::string>;

// 64 by 64 pixels of four bytes each, 16384 bytes in all; the side length has to agree with the 64
// given to set_up_tray.
const std::vector<std::uint8_t> kIcon(64 * 64 * 4, 0x80);

struct TrayTest : testing::AppTest {
  FakeWindow window;
  FakeTray tray;
  // Declared after the window and the tray because its services point at both. It is built after
  // them and destroyed before them, so its icon is released while the fake tray still exists.
  App app = make_with_window({"zarvel"});

  App make_with_window(const std::vector<std::string>& arguments) {
    AppServices s = services();
    s.window = &window;
    s.tray = &tray;
    return make(std::move(s), arguments);
  }
  // Steps 9 to 13 of a frame.
  void tray_steps(App& a) {
    // The icon comes first since starting hidden depends on it. Events are handled before
    // quit_step, so a chosen quit item closes the window within the same frame.
    set_up_tray(a, kIcon, 64);
    handle_tray_events(a);
    close_to_tray(a);
    start_hidden_step(a);
    quit_step(a);
  }
  void tray_steps() { tray_steps(app); }
};

TEST_F(TrayTest, TheFirstFrameCreatesTheIconWithItsMenuOnce) {
  tray_steps();
  tray_steps();
  EXPECT_EQ(tray.created, 1);
  EXPECT_TRUE(app.presence.tray_ready);
  EXPECT_TRUE(tray.icon_alive);
  EXPECT_EQ(tray.icon_size, 64);
  EXPECT_EQ(tray.tooltip, "Zarvel — arka planda çalışıyor");
  EXPECT_EQ(tray.items, (Commands{"Aç", "Çık"}));
  EXPECT_EQ(app.presence.tray_open_id, 41u);
  EXPECT_EQ(app.presence.tray_quit_id, 42u);
  EXPECT_TRUE(app.info_text.empty());
  EXPECT_TRUE(window.commands.empty());
}

TEST_F(TrayTest, CloseHidesAndAClickRestoresTheFirstSavedPosition) {
  tray_steps();
  window.closing = true;
  tray_steps();
  // The close has to be cancelled as well as the window hidden, otherwise the program would end.
  EXPECT_EQ(window.commands, (Commands{"cancel-close", "hide"}));
  EXPECT_FALSE(window.closing);
  EXPECT_TRUE(window.hidden);
  EXPECT_EQ(app.presence.hidden_pos, (WindowPosition{300.0f, 200.0f}));
  EXPECT_EQ(app.info_text, "Zuna tepsi'de bekliyor — tepsideki kalkan simgesine sol tıklayın.");

  // A second close while hidden keeps the first saved position.
  window.closing = true;
  tray_steps();
  EXPECT_EQ(app.presence.hidden_pos, (WindowPosition{300.0f, 200.0f}));

  window.commands.clear();
  tray.clicks = {TrayClick::Left};
  tray_steps();
  // The window returns to the saved place before it takes the focus.
  EXPECT_EQ(window.commands, (Commands{"show 300 200", "focus", "attention", "repaint"}));
  EXPECT_FALSE(app.presence.hidden_pos);
  EXPECT_FALSE(window.hidden);
}

TEST_F(TrayTest, APositionOffScreenOrUnknownIsSavedAsTheFallback) {
  struct Case {
    std::optional<WindowPosition> position;
    WindowPosition saved;
  };
  // The limit of -16000 is itself off screen, on either axis: -15999 is kept as it is, while
  // -16000 turns into 100, 100.
  const Case cases[] = {
      {WindowPosition{-15999.0f, 10.0f}, {-15999.0f, 10.0f}},
      {WindowPosition{-16000.0f, 10.0f}, {100.0f, 100.0f}},
      {WindowPosition{10.0f, -16000.0f}, {100.0f, 100.0f}},
      {WindowPosition{-32000.0f, -32000.0f}, {100.0f, 100.0f}},
      {std::nullopt, {100.0f, 100.0f}},
  };
  for (const Case& c : cases) {
    // A position already saved is not overwritten, so each case has to start without one.
    app.presence.hidden_pos.reset();
    window.hidden = false;
    window.position = c.position;
    hide_to_tray(app);
    EXPECT_EQ(app.presence.hidden_pos, c.saved);
    EXPECT_TRUE(window.hidden);
  }
}

TEST_F(TrayTest, IconClicksAndMenuItems) {
  tray_steps();
  hide_to_tray(app);
  window.commands.clear();

  // A right click and an unknown menu id must both leave the window hidden.
  tray.clicks = {TrayClick::Right};
  tray.chosen = {7};  // not ours
  tray_steps();
  EXPECT_TRUE(window.commands.empty());
  EXPECT_TRUE(app.presence.hidden_pos);

  tray.chosen = {*app.presence.tray_open_id};
  tray_steps();
  EXPECT_FALSE(app.presence.hidden_pos);
  EXPECT_EQ(window.commands.front(), "show 300 200");

  window.commands.clear();
  tray.clicks = {TrayClick::Double};
  tray_steps();
  // The window is already visible and no position is saved, so "show" is missing and only the rest
  // of the sequence runs.
  EXPECT_EQ(window.commands, (Commands{"focus", "attention", "repaint"}));

  // "Çık": the window closes for good, and a close no longer hides.
  window.commands.clear();
  tray.chosen = {*app.presence.tray_quit_id};
  tray_steps();
  EXPECT_TRUE(app.presence.quitting);
  // The request is used up by the step that sends the close, while quitting stays set so that
  // later frames let the close through.
  EXPECT_FALSE(app.presence.quit_requested);
  EXPECT_EQ(window.commands, (Commands{"close"}));
  tray_steps();
  EXPECT_TRUE(window.closing);
  EXPECT_FALSE(app.presence.hidden_pos);
}

TEST_F(TrayTest, StartedWithTepsiItIsHiddenInTheFirstFrame) {
  // A second app on the same fakes; the fixture's own app runs no frame here.
  App hidden = make_with_window({"zarvel", "--tepsi"});
  tray_steps(hidden);
  EXPECT_FALSE(hidden.presence.start_hidden);
  EXPECT_EQ(hidden.presence.hidden_pos, (WindowPosition{300.0f, 200.0f}));
  EXPECT_TRUE(window.hidden);
}

TEST_F(TrayTest, WithoutATrayTheWindowStaysAndItsCloseEndsTheProgram) {
  tray.failure = "sistem tepsisi bulunamadı";
  App hidden = make_with_window({"zarvel", "--tepsi"});
  tray_steps(hidden);
  EXPECT_EQ(hidden.info_text,
            "Tepsi simgesi oluşturulamadı (sistem tepsisi bulunamadı) — pencere kapatılırsa uygulama kapanır.");
  EXPECT_FALSE(hidden.presence.tray_icon);
  EXPECT_FALSE(hidden.presence.tray_open_id);
  EXPECT_FALSE(hidden.presence.tray_quit_id);
  // The wish to start hidden is not carried out without an icon, since nothing would be left to
  // bring the window back.
  EXPECT_TRUE(hidden.presence.start_hidden);
  window.closing = true;
  tray_steps(hidden);
  tray_steps(hidden);
  EXPECT_TRUE(window.closing);
  EXPECT_TRUE(window.commands.empty());
  // The failed attempt counts too, and the later frames do not try again.
  EXPECT_EQ(tray.created, 1);
}

TEST_F(TrayTest, TheIconGoesWithTheApp) {
  {
    App other = make_with_window({"zarvel"});
    tray_steps(other);
    EXPECT_TRUE(tray.icon_alive);
  }
  EXPECT_FALSE(tray.icon_alive);
}

struct ExitTest : testing::AppTest {
  App app = make();
};

TEST_F(ExitTest, TheClipboardIsReplacedOnlyWhileACopiedPasswordIsPendingAndStillThere) {
  clipboard.holds_ours = true;
  on_app_exit(app);
  // Our text on the clipboard is not enough: without a pending clear time it is left alone.
  EXPECT_TRUE(clipboard.texts.empty());
  app.clipboard_clear_at = clock.mono + std::chrono::seconds(20);
  on_app_exit(app);
  // The password is replaced by a notice rather than by an empty clipboard.
  EXPECT_EQ(clipboard.texts, (Commands{"Zarvel — pano temizlendi"}));
  EXPECT_FALSE(app.clipboard_clear_at);

  // The user copied something else since: it stays, the copy is forgotten.
  clipboard.texts.clear();
  clipboard.holds_ours = false;
  app.clipboard_clear_at = clock.mono + std::chrono::seconds(20);
  on_app_exit(app);
  EXPECT_TRUE(clipboard.texts.empty());
  EXPECT_FALSE(app.clipboard_clear_at);
}

TEST_F(ExitTest, APendingApprovalIsRefusedAsTheProgramCloses) {
  auto [reply, answer] = bridge::make_reply_channel();
  app.intake.pending_approval = PendingApproval{std::move(reply), "örnek", "", clock.mono};
  on_app_exit(app);
  EXPECT_FALSE(app.intake.pending_approval);
  // Does not wait, so the refusal must have been sent by the time on_app_exit returns.
  auto refusal = answer.try_receive();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(bridge::reply_json(*refusal).view(), R"({"error":"Uygulama kapanıyor."})");
  EXPECT_TRUE(app.audit_log.empty());
  EXPECT_TRUE(app.info_text.empty());

  // The connection has gone already: nothing to answer, nothing breaks.
  auto [gone, dropped] = bridge::make_reply_channel();
  // Closing the receiving end beforehand leaves the refusal with no one to take it.
  dropped.close();
  app.intake.pending_approval = PendingApproval{std::move(gone), "", "", clock.mono};
  on_app_exit(app);
  EXPECT_FALSE(app.intake.pending_approval);
}

TEST_F(ExitTest, TheBridgeFileIsRemovedOnlyWhileItNamesThisProcess) {
  const std::string ours = bridge::bridge_file_text(current_process_id(), 4000, std::string(64, 'a'));
  const std::string theirs = bridge::bridge_file_text(current_process_id() + 1, 4000, std::string(64, 'a'));
  // The right number as a JSON string does not count as this process's id.
  const std::string quoted = R"({"pid":")" + std::to_string(current_process_id()) + R"(","port":4000})";
  struct Case {
    std::string text;
    bool removed;
  };
  for (const Case& c : {Case{ours, true}, Case{theirs, false}, Case{quoted, false}}) {
    const auto path = data / "bridge.json";
    testing::write_bytes(path, c.text);
    // Exit lets go of the guard whether or not the file was removed, so each case needs a new one.
    app.intake.bridge_file.emplace(files, path);
    on_app_exit(app);
    EXPECT_FALSE(app.intake.bridge_file);
    EXPECT_EQ(std::filesystem::exists(path), !c.removed) << c.text;
  }
}

}  // namespace
}  // namespace zuna::desktop
