#pragma once
// Whole frames of a signed-in App without a window: update_frame in the UI
// driver, the clock moved by the test.

#include <memory>

#include "shell/frame.hpp"
#include "support/app_fixture.hpp"
#include "support/ui_driver.hpp"
#include "ui/text_fields.hpp"

namespace zuna::desktop::testing {

// Whole frames of `app`, with the toolkit's edit state wiped as the window
// does.
inline std::unique_ptr<UiDriver> drive_frames(App& app, FrameState& state, ImVec2 display) {
  app.services.forget_text_edit_state = forget_text_edit_state;
  auto ui = std::make_unique<UiDriver>(
      [&app, &state] {
        state.repaint.clear();
        FrameContext frame(state);
        update_frame(app, frame);
      },
      display);
  ui->frame();
  return ui;
}

// Frames of the App of the fixture `Base`.
template <typename Base>
struct FramesOf : Base {
  FrameState state;
  RepaintSchedule& repaint = state.repaint;
  std::unique_ptr<UiDriver> ui;

  void SetUp() override {
    Base::SetUp();
    this->app.editor.reset();
    drive(ImVec2(900.0f, 760.0f));
  }
  void drive(ImVec2 display) { ui = drive_frames(this->app, state, display); }
  // The panel's window when it was shown in the last frame.
  static const ImGuiWindow* panel(const char* name) {
    const ImGuiWindow* window = ImGui::FindWindowByName(name);
    return window && window->Active ? window : nullptr;
  }
};

using SignedInFrames = FramesOf<SignedIn>;

// What every lock leaves: the operator signed out, keys, decrypted texts
// and an armed delete gone, the clipboard holding `clipboard_texts` (this
// program's text overwritten once) and the lock recorded for the operator
// "Ayşe".
inline void expect_locked(const App& app, const RecordingClipboard& clipboard, const SteppingClock& clock,
                          std::string_view target,
                          const std::vector<std::string>& clipboard_texts = {"Zarvel — pano temizlendi"}) {
  EXPECT_FALSE(app.role);
  EXPECT_FALSE(app.vault->session);
  EXPECT_EQ(app.vault->last_activity, clock.mono);
  EXPECT_TRUE(app.entries.empty());
  EXPECT_FALSE(app.entries_view.selected_id);
  EXPECT_FALSE(app.pending_delete);
  EXPECT_TRUE(app.lock_form.unlock_password.empty());
  EXPECT_FALSE(app.editor);
  EXPECT_FALSE(app.clipboard_clear_at);
  EXPECT_EQ(clipboard.texts, clipboard_texts);
  ASSERT_FALSE(app.audit_log.empty());
  EXPECT_EQ(app.audit_log[app.audit_log.size() - 1], (AuditEvent{clock.unix, "Ayşe", "lock", std::string(target)}));
  EXPECT_TRUE(app.operator_name.empty());
}

}  // namespace zuna::desktop::testing
