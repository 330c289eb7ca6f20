/*
 * Draws the shared widgets through a `UiDriver` and checks their rectangles, clicks and painted
 * vertices. Each test runs a first frame before it clicks, because a click looks its label up in
 * the last frame. Callbacks capture locals by reference, so a value changed between frames takes
 * effect in the next one. The password tests also search ImGui's own edit buffers for the typed
 * text, and their callbacks wipe or drop the edit state after the window has been drawn.
 */
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "support/test_support.hpp"
#include "support/ui_driver.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/text.hpp"
#include "ui/widgets.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

using testing::in_test_window;
using testing::read_data_table;
using testing::UiDriver;

// Whether the bytes are anywhere in the buffer's whole capacity.
template <typename T>
bool holds(const ImVector<T>& buffer, std::string_view bytes) {
  // `Data` is null until the vector first allocates, and then there is no memory to search.
  if (buffer.Data == nullptr) return false;
  // `Size` would not do: ImGui shrinks it and keeps the memory, so old text can stand past the
  // end.
  const std::string_view memory(reinterpret_cast<const char*>(buffer.Data),
                                static_cast<std::size_t>(buffer.Capacity) * sizeof(T));
  return memory.find(bytes) != std::string_view::npos;
}

// The password as the toolkit keeps it while editing: UTF-16 code units.
std::string as_wide_bytes(std::string_view ascii) {
  std::string out;
  for (char c : ascii) {
    // Through `unsigned char`, so that a byte above 127 is not sign-extended into a different
    // unit.
    const ImWchar unit = static_cast<unsigned char>(c);
    out.append(reinterpret_cast<const char*>(&unit), sizeof unit);
  }
  return out;
}

bool toolkit_holds(std::string_view text) {
  const ImGuiInputTextState& state = GImGui->InputTextState;
  // Each buffer is searched in its own encoding. The input queue is asked for the first character
  // only, so that a single one left over counts as a find. `text` must not be empty, since an
  // empty search matches in any allocated buffer.
  return holds(state.TextA, text) || holds(state.InitialTextA, text) || holds(state.TextW, as_wide_bytes(text)) ||
         holds(GImGui->IO.InputQueueCharacters, as_wide_bytes(text.substr(0, 1)));
}

TEST(PrimaryButton, FillsTheWidthAndReportsOneClick) {
  int clicks = 0;
  UiDriver ui([&] {
    in_test_window([&] {
      if (primary_button("Aç")) ++clicks;
    });
  });
  ui.frame();
  ASSERT_TRUE(ui.shown("Aç"));
  const ImRect rect = ui.rect("Aç");
  EXPECT_FLOAT_EQ(rect.GetHeight(), 36.0f);
  EXPECT_FLOAT_EQ(rect.GetWidth(), 600.0f - 2.0f * ImGui::GetStyle().WindowPadding.x);
  ui.click("Aç");
  EXPECT_EQ(clicks, 1);
  // The mouse still rests on the button after the click, so the last frame asked for the hand.
  EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand);
  // Frames without a new press must not report the click again.
  ui.frames(3);
  EXPECT_EQ(clicks, 1);

  set_zoom_factor(1.3f);
  ui.frame();
  EXPECT_FLOAT_EQ(ui.rect("Aç").GetHeight(), 36.0f * 1.3f);
}

TEST(SegmentedChoice, ReportsTheClickedSegmentAlsoTheCurrentOne) {
  const std::array<const char*, 3> labels{"Sistem", "Açık", "Koyu"};
  std::size_t current = 0;
  std::vector<std::size_t> clicked;
  UiDriver ui([&] {
    in_test_window([&] {
      // Tests whether there is an index, not its value, so segment 0 counts as a click too.
      if (auto index = segmented_choice("##tema", current, labels)) clicked.push_back(*index);
    });
  });
  ui.frame();
  EXPECT_EQ(ui.labels(), (std::vector<std::string>{"Sistem", "Açık", "Koyu"}));
  // Neighbours share their border.
  EXPECT_FLOAT_EQ(ui.rect("Açık").Min.x, ui.rect("Sistem").Max.x - 1.0f);
  EXPECT_FLOAT_EQ(ui.rect("Koyu").GetHeight(), 32.0f);
  ui.click("Koyu");
  ui.click("Sistem");
  EXPECT_EQ(clicked, (std::vector<std::size_t>{2, 0}));
  // None of the three segments has index 7; the widget still has to draw and report clicks.
  current = 7;
  ui.click("Açık");
  EXPECT_EQ(clicked.back(), 1u);
}

TEST(StatusBadge, TakesTheTintOfItsTone) {
  struct Case {
    Tone tone;
    Tone tint;
  };
  // In the last pair a tone takes the accent's tint, so two of the tones share one.
  const Case cases[] = {{Tone::Success, Tone::SuccessTint},
                        {Tone::Warning, Tone::WarningTint},
                        {Tone::Danger, Tone::DangerTint},
                        {Tone::Accent, Tone::AccentTint},
                        {Tone::MutedText, Tone::AccentTint}};
  for (bool dark : {false, true}) {
    std::vector<ImU32> fills;
    UiDriver ui([&] {
      // Set in the callback because the driver's constructor has switched dark mode off.
      set_dark_mode_active(dark);
      in_test_window([&] {
        fills.clear();
        for (const Case& c : cases) {
          ImDrawList* painter = ImGui::GetWindowDrawList();
          const int before = painter->VtxBuffer.Size;
          status_badge("yetkili", tone_colour(c.tone));
          // The badge paints its fill before its text, so the first vertex it adds has the fill's
          // colour.
          fills.push_back(painter->VtxBuffer[before].col);
        }
      });
    });
    ui.frame();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      EXPECT_EQ(fills[i], tone_colour(cases[i].tint, dark)) << i << (dark ? " dark" : " light");
    }
    const ImFont* font = ui_font(kBadgeText);
    // The five badges share one label, and `rect` returns the last one drawn. Around the text
    // there are 14 pixels across and 6 down.
    EXPECT_FLOAT_EQ(ui.rect("yetkili").GetWidth(), font->CalcTextSizeA(font->FontSize, FLT_MAX, 0, "yetkili").x + 14.0f);
    EXPECT_FLOAT_EQ(ui.rect("yetkili").GetHeight(), font->FontSize + 6.0f);
  }
}

TEST(BrandMark, KeepsItsProportionsAndAThinnestLine) {
  // The first column is the argument, the next four the expected geometry.
  for (const auto& row : read_data_table("brand_mark.tsv")) {
    const BrandMarkGeometry mark = brand_mark_geometry(std::stof(row[0]));
    EXPECT_NEAR(mark.inset, std::stof(row[1]), 1e-4) << row[0];
    EXPECT_NEAR(mark.inner_size, std::stof(row[2]), 1e-4) << row[0];
    EXPECT_NEAR(mark.line_width, std::stof(row[3]), 1e-4) << row[0];
    EXPECT_NEAR(mark.circle_radius, std::stof(row[4]), 1e-4) << row[0];
  }
}

TEST(TextInput, EditsAPlainTextOfAnyLength) {
  std::string name = "Ay";
  UiDriver ui([&] { in_test_window([&] { text_input("##ad", name, {.hint = "Ad"}); }); });
  ui.frame();
  // The click lands in the middle of the field, far to the right of "Ay", so the caret goes to the
  // end and the typed text is appended.
  ui.click("##ad");
  // Far longer than the string at the start, which therefore has to grow while ImGui edits it.
  const std::string more(300, 'e');
  ui.type(more);
  EXPECT_EQ(name, "Ay" + more);
  EXPECT_FLOAT_EQ(ui.rect("##ad").GetWidth(), 600.0f - 2.0f * ImGui::GetStyle().WindowPadding.x);
}

TEST(TextInput, TakesTheWidthAskedOrElseTheAvailableWidth) {
  std::string name;
  SecretString password;
  UiDriver ui([&] {
    in_test_window([&] {
      text_input("##ad", name, {.width = 200.0f});
      text_input("##parola", password);
    });
    wipe_released_text_state();
  });
  ui.frame();
  EXPECT_FLOAT_EQ(ui.rect("##ad").GetWidth(), 200.0f);
  EXPECT_FLOAT_EQ(ui.rect("##parola").GetWidth(), 600.0f - 2.0f * ImGui::GetStyle().WindowPadding.x);
}

// The secret goes into the field's own buffer only; the toolkit's copy of
// it, its undo records and the typed characters are wiped once the field is
// let go.
TEST(TextInput, APasswordLeavesNothingBehindInTheToolkit) {
  SecretString password;
  FieldResponse last;
  std::vector<FieldResponse> responses;
  UiDriver ui([&] {
    in_test_window([&] {
      last = text_input("##parola", password);
      responses.push_back(last);
    });
    // Runs after the fields of the frame have been drawn, when it is settled whether one of them
    // has let go.
    wipe_released_text_state();
  });
  ui.frame();
  ui.click("##parola");
  ASSERT_TRUE(last.has_focus);
  ui.type("gizli-parola");
  ui.press({GLFW_KEY_BACKSPACE});
  EXPECT_EQ(password, "gizli-parol");
  // ImGui would normally keep the deleted letter in its undo records. Both counters at 0 show that
  // none is kept, even while the field is still being edited.
  EXPECT_EQ(GImGui->InputTextState.Stb.undostate.undo_char_point, 0);
  EXPECT_EQ(GImGui->InputTextState.Stb.undostate.undo_point, 0);

  // Emptied so that `front` is the frame in which Enter goes down. `press` runs two frames: the
  // first reports the submission, and `last` comes from the second.
  responses.clear();
  ui.press({GLFW_KEY_ENTER});
  ASSERT_FALSE(responses.empty());
  EXPECT_TRUE(responses.front().submitted);
  EXPECT_FALSE(last.has_focus);
  EXPECT_EQ(password, "gizli-parol");
  EXPECT_FALSE(toolkit_holds("gizli-parol"));
  // With an ID of 0 the edit state belongs to no field.
  EXPECT_EQ(GImGui->InputTextState.ID, 0u);
}

// A field drawn above the password takes the toolkit's shared edit state in
// the same frame the password field lets go; what the password left in the
// reused buffers past the new text must go too.
TEST(TextInput, AFieldAboveThatTakesOverLeavesNoPasswordTail) {
  std::string name = "Ay";
  SecretString password;
  UiDriver ui([&] {
    in_test_window([&] {
      text_input("##ad", name);
      text_input("##parola", password);
    });
    wipe_released_text_state();
  });
  ui.frame();
  ui.click("##parola");
  ui.type("uzun-bir-gizli-parola");
  // Shows that the search does find a password under edit; otherwise the check for its absence
  // would prove little.
  EXPECT_TRUE(toolkit_holds("uzun-bir-gizli-parola"));
  ui.click("##ad");
  // The state now belongs to the name field, so its buffers are in use and not simply released.
  EXPECT_NE(GImGui->InputTextState.ID, 0u);
  EXPECT_EQ(password, "uzun-bir-gizli-parola");
  // Searched by its tail, because "Ay" and its terminator overwrite the first three characters.
  // The whole password would no longer be found even if all the rest were still there.
  EXPECT_FALSE(toolkit_holds("gizli-parola"));
}

TEST(TextInput, ForgettingTheEditStateLetsGoOfTheFieldAtOnce) {
  SecretString password;
  bool forget = false;
  FieldResponse last;
  UiDriver ui([&] {
    in_test_window([&] { last = text_input("##parola", password, {.error = true}); });
    if (forget) {
      // As an action does after reading the field: it wipes it first.
      password.clear();
      // With the edit state left in place, the field could write its copy of the old text back
      // into the emptied password.
      forget_text_edit_state();
      forget = false;
    }
  });
  ui.frame();
  ui.click("##parola");
  ui.type("ikinci-parola");
  EXPECT_TRUE(toolkit_holds("ikinci-parola"));
  forget = true;
  ui.frame();
  EXPECT_FALSE(toolkit_holds("ikinci-parola"));
  // In the frame before, `last` was set ahead of the forgetting, so the loss of focus shows only
  // now.
  ui.frame();
  EXPECT_FALSE(last.has_focus);
  EXPECT_TRUE(password.empty());
  // Typing now goes nowhere: the field no longer holds the focus.
  ui.type("x");
  EXPECT_TRUE(password.empty());
}

TEST(RightToLeftRow, PlacesItemsFromTheRightEndAndContinuesBelowTheTallest) {
  ImVec2 after_row;
  UiDriver ui([&] {
    in_test_window([&] {
      {
        RightToLeftRow row;
        const ButtonLook look{tone_colour(Tone::CardFill), tone_colour(Tone::StrongBorder), 1.0f,
                              tone_colour(Tone::MainText), false, 32.0f};
        // `place` gets the width before the button is drawn, because the left edge follows from
        // it: 592 − 100 = 492 with a window padding of 8.
        row.place(100.0f);
        framed_button("Kur", look, ImVec2(100.0f, 40.0f));
        row.place(80.0f);
        framed_button("Vazgeç", look, ImVec2(80.0f, 32.0f));
      }
      // Read after the row's scope has ended, which is when the cursor moves below it.
      after_row = ImGui::GetCursorScreenPos();
    });
  });
  ui.frame();
  const float right = 600.0f - ImGui::GetStyle().WindowPadding.x;
  EXPECT_FLOAT_EQ(ui.rect("Kur").Max.x, right);
  // With ImGui's default padding and spacing of 8 this is 592 − 100 − 8 = 484.
  EXPECT_FLOAT_EQ(ui.rect("Vazgeç").Max.x, right - 100.0f - ImGui::GetStyle().ItemSpacing.x);
  EXPECT_FLOAT_EQ(ui.rect("Vazgeç").Min.y, ui.rect("Kur").Min.y);
  // "Kur" is 40 high and "Vazgeç" 32, so the row ends below "Kur" although it was placed first.
  EXPECT_FLOAT_EQ(after_row.y, ui.rect("Kur").Max.y + ImGui::GetStyle().ItemSpacing.y);
  EXPECT_FLOAT_EQ(after_row.x, ImGui::GetStyle().WindowPadding.x);
}

TEST(CellText, IsPaintedAtItsOffsetCentredAndCutToItsWidth) {
  // Both corners start inverted: the first vertex sets them, and if nothing is painted `min` stays
  // above `max` and the assertion below fails.
  ImVec2 min(FLT_MAX, FLT_MAX);
  ImVec2 max(-FLT_MAX, -FLT_MAX);
  const ImRect cell(ImVec2(100.0f, 50.0f), ImVec2(400.0f, 86.0f));
  UiDriver ui([&] {
    in_test_window([&] {
      ImDrawList* painter = ImGui::GetWindowDrawList();
      const int before = painter->VtxBuffer.Size;
      paint_cell_text(painter, cell, 16.0f, 90.0f, "Yılmaz Muhasebe ve Danışmanlık Ltd. Şti.", ui_font(kBodyText),
                      tone_colour(Tone::MainText));
      // Starts at `before`, so that vertices the window painted itself are left out.
      for (int i = before; i < painter->VtxBuffer.Size; ++i) {
        const ImVec2 p = painter->VtxBuffer[i].pos;
        min = ImVec2(std::min(min.x, p.x), std::min(min.y, p.y));
        max = ImVec2(std::max(max.x, p.x), std::max(max.y, p.y));
      }
    });
  });
  ui.frame();
  // Glyphs may reach a pixel beyond their pen position.
  ASSERT_LT(min.x, max.x);
  // The text starts at the cell's left edge plus the offset, 100 + 16 = 116, and may run 90
  // further to 206.
  EXPECT_GE(min.x, 116.0f - 1.0f);
  EXPECT_LE(max.x, 116.0f + 90.0f + 1.0f);
  // The glyphs lie within the line, which is centred in the cell.
  const float line_top = 68.0f - ui_font(kBodyText)->FontSize / 2.0f;
  // 68 is the middle of the cell, (50 + 86) / 2, so a line of 14 pixels runs from 61 to 75.
  EXPECT_GE(min.y, line_top - 1.0f);
  EXPECT_LE(max.y, line_top + ui_font(kBodyText)->FontSize + 1.0f);
}

TEST(SelectableLabel, ReportsItsClickUnderItsIdentity) {
  int clicks = 0;
  UiDriver ui([&] {
    in_test_window([&] {
      // Outside text with the toolkit's special characters stays text.
      if (selectable_label("##kayit-1", "%s ## Ltd.", true)) ++clicks;
    });
  });
  ui.frame();
  // Found by its identity, not by its text. In an ImGui label "##" hides what follows, and "%s" is
  // a conversion in its formatted text calls, so the shown text can't serve as either.
  ui.click("##kayit-1");
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace zuna::desktop
