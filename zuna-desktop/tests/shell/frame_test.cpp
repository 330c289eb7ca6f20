#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "app/clipboard_clearing.hpp"
#include "app/session_actions.hpp"
#include "files/vault_copy.hpp"
#include "shell/repeated_frame.hpp"
#include "support/frame_fixture.hpp"
#include "ui/fonts.hpp"
#include "ui/palette.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

using namespace std::chrono_literals;
using testing::read_bytes;
using testing::read_data_table;
using testing::SignedIn;
using testing::TempFolder;

using Frame = testing::SignedInFrames;

TEST_F(Frame, AsksForTheNextFrameWithinHalfASecond) {
  const auto before = RepaintSchedule::Clock::now();
  ui->frame();
  const auto after = RepaintSchedule::Clock::now();
  // Asked during the frame: half a second after some moment in between.
  ASSERT_TRUE(repaint.wait_time(after));
  // The frame asked at some time t between before and after, and is due at t + 0.5 s. Seen from
  // after, at most 0.5 s remain; seen from before, at least 0.5 s. This holds however slowly the
  // test runs.
  EXPECT_LE(*repaint.wait_time(after), std::chrono::duration<double>(0.5));
  EXPECT_GE(*repaint.wait_time(before), std::chrono::duration<double>(0.5));
}

TEST_F(Frame, ReplacesACopiedPasswordAfterThirtySecondsAndRetriesARefusal) {
  app.clipboard_clear_at = clock.mono + kClipboardClearDelay;
  clipboard.holds_ours = true;
  clock.mono += kClipboardClearDelay - 1ms;
  ui->frame();
  EXPECT_TRUE(clipboard.texts.empty());
  EXPECT_EQ(app.info_text, "bilgi");

  clipboard.refusals = 2;
  clock.mono += 1ms;
  ui->frames(2);
  EXPECT_TRUE(clipboard.texts.empty());
  EXPECT_TRUE(app.clipboard_clear_at);
  EXPECT_EQ(app.info_text, "bilgi");
  ui->frame();
  EXPECT_EQ(clipboard.texts, std::vector<std::string>{"Zarvel — pano temizlendi"});
  EXPECT_EQ(app.info_text, "Panodaki şifre temizlendi.");
  EXPECT_FALSE(app.clipboard_clear_at);
}

TEST_F(Frame, LocksAtTheIdleLimitWhateverTheInput) {
  const auto limit = std::chrono::milliseconds(app.vault->idle_timeout_ms);
  clock.mono += limit - 1ms;
  ui->move_mouse_to(ImVec2(400.0f, 300.0f));
  ui->type("arama");
  ASSERT_TRUE(app.role);
  ASSERT_TRUE(app.vault->session);

  // No password is pending, but this program's text is still on the
  // clipboard: it is overwritten all the same.
  clipboard.holds_ours = true;
  app.focus_lock_field = false;
  app.page = Page::Audit;
  clock.mono += 1ms;
  ui->frame();
  testing::expect_locked(app, clipboard, clock, "idle");
  EXPECT_EQ(app.info_text, "Boşta kilit: zuna kapatıldı, anahtar bellekten silindi.");
  EXPECT_EQ(app.page, Page::Audit);
  EXPECT_FALSE(panel("##side_panel"));
  // The lock card, drawn in the same frame, took the focus request: this
  // vault was never written, so the first-use form shows and what is typed
  // next lands in its name field.
  EXPECT_FALSE(app.focus_lock_field);
  ui->frame();
  ui->type("Berk");
  EXPECT_EQ(app.lock_form.create_name, "Berk");
}

// A text field holds the keyboard focus on both screens. With the window's
// focus its caret blinks; without, it stands still, and nothing else there
// moves by itself: the idle frames repeat exactly and are not presented.
TEST_F(Frame, WithoutTheWindowsFocusIdleFramesRepeat) {
  const struct {
    const char* screen;
    void (*show)(App&);
  } screens[] = {
      {"the lock screen",
       [](App& app) {
         lock_session(app);
         app.focus_lock_field = true;
       }},
      {"the entries page, the search field focused", [](App& app) { app.entries_view.focus_search = true; }},
  };
  for (const auto& screen : screens) {
    for (const bool focused : {false, true}) {
      SCOPED_TRACE(std::string(screen.screen) + (focused ? ", focused" : ", not focused"));
      SignedIn::SetUp();
      screen.show(app);
      state.window_focused = focused;
      ui->frames(3);
      ASSERT_NE(ImGui::GetActiveID(), 0u);
      RepeatedFrameDetector repeated;
      (void)repeated.same_as_last(*ImGui::GetDrawData());
      // Two and a half seconds of frames, in which a caret blinks twice.
      int changed = 0;
      for (int i = 0; i < 150; ++i) {
        ui->frame();
        changed += !repeated.same_as_last(*ImGui::GetDrawData());
      }
      EXPECT_EQ(changed == 0, !focused) << changed << " frames changed";
    }
  }
}

// Hidden to the tray: no toolkit frame, yet the timers run.
TEST_F(Frame, AnUnseenFrameRunsTheTimersWithoutDrawing) {
  app.presence.hidden_pos = WindowPosition{100.0f, 100.0f};
  clipboard.holds_ours = true;
  app.clipboard_clear_at = clock.mono + kClipboardClearDelay;
  clock.mono += std::chrono::milliseconds(app.vault->idle_timeout_ms);
  const int drawn = ImGui::GetFrameCount();
  repaint.clear();
  FrameContext frame(state);
  update_unseen_frame(app, frame);
  EXPECT_EQ(ImGui::GetFrameCount(), drawn);
  // The password replaced when due, then the program's own text at the lock.
  testing::expect_locked(app, clipboard, clock, "idle", {"Zarvel — pano temizlendi", "Zarvel — pano temizlendi"});
  ASSERT_TRUE(repaint.wait_time(RepaintSchedule::Clock::now()));
  EXPECT_LE(*repaint.wait_time(RepaintSchedule::Clock::now()), std::chrono::duration<double>(0.5));
}

TEST_F(Frame, ASessionTheCoreDroppedIsLockedOnTheNextFrame) {
  // Only the vault is locked here, app.role is still set. The frame has to notice the missing
  // session and sign the App out too.
  lock_vault(*app.vault);
  ui->frame();
  EXPECT_FALSE(app.role);
  EXPECT_EQ(app.info_text, "Boşta kilit: zuna kapatıldı, anahtar bellekten silindi.");

  // A last activity in the future counts as now, not as idle.
  SignedIn::SetUp();
  app.vault->last_activity = clock.mono + 3600s;
  ui->frame();
  EXPECT_TRUE(app.role);
}

TEST_F(Frame, CopiesTheVaultWhileLockedAsNobody) {
  TempFolder backups;
  // The copy is compared with the vault file byte for byte, so there has to be one on disk.
  write_vault();
  app.role.reset();
  app.operator_name.clear();
  app.marker.klasor = backups.path().string();
  ui->frame();
  const std::string name = vault_copy_file_name(clock.unix);
  EXPECT_EQ(app.info_text, "Otomatik yedek kopyası alındı: " + name);
  EXPECT_EQ(app.audit_log[app.audit_log.size() - 1], (AuditEvent{clock.unix, "bilinmiyor", "backup-oto", name}));
  EXPECT_EQ(read_bytes(backups / name), read_bytes(data / "zuna.json"));

  // The next copy is due 72000 s, or 20 hours, after the last. At 71999 s the log still has its
  // one event; one second later the second copy adds another. Both clocks move together, as real
  // ones would.
  clock.unix += 71999;
  clock.mono += 71999s;
  ui->frame();
  EXPECT_EQ(app.audit_log.size(), 1u);
  clock.unix += 1;
  clock.mono += 1s;
  ui->frame();
  EXPECT_EQ(app.audit_log.size(), 2u);
}

TEST_F(Frame, ScaleShortcutsStoreTheScaleAndTheZoomFollows) {
  ui->press({GLFW_KEY_EQUAL}, true);
  EXPECT_EQ(app.scale_percent, 115u);
  EXPECT_FLOAT_EQ(zoom_factor(), 1.15f);
  EXPECT_EQ(read_bytes(data / "ayar.json"), "{\"olcek\":115}\n");

  // 0 wins over Plus in the same frame; at 100 nothing is written again.
  ui->press({GLFW_KEY_0, GLFW_KEY_KP_ADD}, true);
  EXPECT_EQ(app.scale_percent, 100u);
  // With the file removed, any new write would show as a file that is there again.
  std::filesystem::remove(data / "ayar.json");
  ui->press({GLFW_KEY_0}, true);
  EXPECT_FALSE(read_bytes(data / "ayar.json"));

  // A scale set elsewhere, as by the settings page, zooms on the next frame.
  app.scale_percent = 130;
  ui->frame();
  EXPECT_FLOAT_EQ(zoom_factor(), 1.3f);
  // 130 is the highest step, so Plus changes nothing and the file stays absent.
  ui->press({GLFW_KEY_KP_ADD}, true);
  EXPECT_FALSE(read_bytes(data / "ayar.json"));
}

TEST_F(Frame, AScaleThatCannotBeSavedStillHoldsForTheRun) {
  files.fail_rest = true;
  // Counted from the calls made so far, so the failure hits the save and not the fixture's own
  // file work.
  files.fail_at = files.calls + 1;
  ui->press({GLFW_KEY_MINUS}, true);
  // The new scale is kept and used although the save failed; only the message tells that it will
  // not last.
  EXPECT_EQ(app.scale_percent, 90u);
  EXPECT_FLOAT_EQ(zoom_factor(), 0.9f);
  EXPECT_EQ(app.error_text, "Görünüm ayarı kaydedilemedi, bu oturumluk geçerli: beklenmeyen bir sistem hatası");
}

TEST_F(Frame, TheThemeIsAppliedEveryFrame) {
  // A panel's fill is the first thing its window paints.
  const auto central_fill = [this] { return panel("##central_page")->DrawList->VtxBuffer[0].col; };
  app.theme = Theme::Dark;
  ui->frame();
  EXPECT_TRUE(dark_mode_active());
  EXPECT_EQ(central_fill(), rgb(0x0B1526));
  app.theme = Theme::Light;
  ui->frame();
  EXPECT_FALSE(dark_mode_active());
  EXPECT_EQ(central_fill(), rgb(0xEEF2F8));
  // Linux reports no system theme: the light look.
  app.theme = Theme::System;
  ui->frame();
  EXPECT_FALSE(dark_mode_active());
}

TEST(ThemeChoice, DarkOrTheSystemsDarkTheme) {
  const struct {
    Theme theme;
    std::optional<bool> system_dark;
    bool dark;
  } cases[] = {
      {Theme::Dark, std::nullopt, true},   {Theme::Light, true, false},        {Theme::System, true, true},
      {Theme::System, false, false},       {Theme::System, std::nullopt, false}, {Theme::Dark, false, true},
  };
  // The system's answer counts for Theme::System alone, and no answer there means light. Light
  // stays light on a dark system, and Dark stays dark on a light one.
  for (const auto& c : cases) EXPECT_EQ(uses_dark_colours(c.theme, c.system_dark), c.dark);
}

TEST(PanelWidths, FollowTheContentWidth) {
  // Each row holds the content width, the side panel's width and the dialog panel's width. The
  // dialog's width depends on the side panel's, so the computed one is passed on.
  for (const auto& row : read_data_table("panel_widths.tsv")) {
    const float content = std::stof(row[0]);
    const float side = side_panel_width(content);
    EXPECT_FLOAT_EQ(side, std::stof(row[1])) << row[0];
    EXPECT_FLOAT_EQ(dialog_panel_width(content, side), std::stof(row[2])) << row[0];
  }
}

TEST_F(Frame, LaysOutThePanelsForTheWindowWidth) {
  app.editor.emplace();
  drive(ImVec2(690.0f, 600.0f));
  ui->frames(2);
  ASSERT_TRUE(panel("##side_panel") && panel("##dialog_panel") && panel("##status_line"));
  EXPECT_FLOAT_EQ(panel("##side_panel")->Size.x, 160.0f);
  EXPECT_FLOAT_EQ(panel("##dialog_panel")->Size.x, 506.0f);
  EXPECT_FLOAT_EQ(panel("##status_line")->Size.y, 28.0f);
  EXPECT_FLOAT_EQ(panel("##central_page")->Size.x, 24.0f);

  drive(ImVec2(1000.0f, 600.0f));
  ui->frames(2);
  EXPECT_FLOAT_EQ(panel("##side_panel")->Size.x, 196.0f);
  EXPECT_FLOAT_EQ(panel("##dialog_panel")->Size.x, 380.0f);

  // The dialog panel belongs to the entries page only.
  app.page = Page::Settings;
  ui->frame();
  EXPECT_FALSE(panel("##dialog_panel"));
  app.role.reset();
  ui->frame();
  EXPECT_FALSE(panel("##side_panel"));
  EXPECT_FLOAT_EQ(panel("##central_page")->Size.x, 1000.0f);
}

TEST_F(Frame, OnALargerDisplayScaleTheWindowsPointsAreLargerPixels) {
  // 900 × 760 points at 144 DPI.
  drive(ImVec2(1350.0f, 1140.0f));
  set_display_scale(1.5f);
  ui->frames(2);
  // The width rule works in points: 1350 / 1.5 = 900 points give the wide panel of 196 points,
  // drawn 294 pixels wide.
  EXPECT_FLOAT_EQ(panel("##side_panel")->Size.x, 196.0f * 1.5f);
  EXPECT_FLOAT_EQ(panel("##status_line")->Size.y, 28.0f * 1.5f);
  EXPECT_FLOAT_EQ(ui_font(kBodyText)->FontSize, 14.0f * 1.5f);
  EXPECT_FLOAT_EQ(ImGui::GetStyle().ItemSpacing.x, 8.0f * 1.5f);

  // And on top of that the text scale: 692 points are narrower than 700.
  app.scale_percent = 130;
  ui->frames(2);
  // Both scales multiply: 1.5 × 1.3 = 1.95, and 1350 / 1.95 is about 692 points. That gives the
  // narrow panel of 160 points, or 312 pixels.
  EXPECT_FLOAT_EQ(panel("##side_panel")->Size.x, std::round(160.0f * 1.95f));
  EXPECT_FLOAT_EQ(ui_font(kBodyText)->FontSize, 14.0f * 1.95f);
  // The display scale is not part of the App, so a new fixture would not reset it for later tests.
  set_display_scale(1.0f);
}

}  // namespace
}  // namespace zuna::desktop
