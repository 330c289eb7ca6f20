/*
 * Draws the desktop widgets in a test window through UiDriver and checks what they report and how
 * large they come out after clicks, typing and key presses. The drawing callback writes its
 * results to captured locals, which the test reads between frames. For password fields the tests
 * go past the widget and search the toolkit's shared edit buffers, because clearing the caller's
 * string does not clear those.
 */
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "palette.hpp"
#include "test_support.hpp"
#include "ui_driver.hpp"
#include "ui_zoom.hpp"
#include "widgets.hpp"

namespace zuna::desktop {
namespace {

using testing::in_test_window;
using testing::read_data_table;
using testing::UiDriver;

// Whether the bytes are anywhere in the buffer's whole capacity.
template <typename T>
bool holds(const ImVector<T>& buffer, std::string_view bytes) {
  // A vector that has not allocated yet has no memory to search.
  if (buffer.Data == nullptr) return false;
  // Elements past Size count too, since removing characters from an ImVector does not erase them
  // from its allocation.
  const std::string_view memory(reinterpret_cast<const char*>(buffer.Data),
                                static_cast<std::size_t>(buffer.Capacity) * sizeof(T));
  return memory.find(bytes) != std::string_view::npos;
}

// The password as the toolkit keeps it while editing: UTF-16 code units.
std::string as_wide_bytes(std::string_view ascii) {
  std::string out;
  for (char c : ascii) {
    const ImWchar unit = static_cast<unsigned char>(c);
    // Appends the unit as it lies in memory, so that the result can be compared byte for byte with
    // the toolkit's own array.
    out.append(reinterpret_cast<const char*>(&unit), sizeof unit);
  }
  return out;
}

bool toolkit_holds(std::string_view text) {
  const ImGuiInputTextState& state = GImGui->InputTextState;
  // TextW holds wide characters and the other two buffers hold UTF-8, so each is searched in its
  // own form. In the input queue a single leftover character is already a trace, hence the search
  // for the first one only. An empty text would match any allocated buffer.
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
  // The button spans the 600 wide test window less the padding on both sides.
  EXPECT_FLOAT_EQ(rect.GetWidth(), 600.0f - 2.0f * ImGui::GetStyle().WindowPadding.x);
  ui.click("Aç");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand);
  ui.frames(3);
  EXPECT_EQ(clicks, 1);

  // Sizes follow the zoom factor at drawing time, so the next frame has to run before the
  // rectangle is read again.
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
  // Index 0 was the current choice all along, as nothing applies the first click, and clicking it
  // is reported nevertheless.
  EXPECT_EQ(clicked, (std::vector<std::size_t>{2, 0}));
  // Valid indices are 0 to 2; a stored choice beyond them must leave the segments usable.
  current = 7;
  ui.click("Açık");
  EXPECT_EQ(clicked.back(), 1u);
}

TEST(StatusBadge, TakesTheTintOfItsTone) {
  struct Case {
    Tone tone;
    Tone tint;
  };
  // The last row is the special one: a muted tone has the accent's tint as its background.
  const Case cases[] = {{Tone::Success, Tone::SuccessTint},
                        {Tone::Warning, Tone::WarningTint},
                        {Tone::Danger, Tone::DangerTint},
                        {Tone::Accent, Tone::AccentTint},
                        {Tone::MutedText, Tone::AccentTint}};
  for (bool dark : {false, true}) {
    std::vector<ImU32> fills;
    UiDriver ui([&] {
      set_dark_mode_active(dark);
      in_test_window([&] {
        // Keeps the colours of the latest frame only, so that fills[i] belongs to cases[i] however
        // many frames are run.
        fills.clear();
        for (const Case& c : cases) {
          ImDrawList* painter = ImGui::GetWindowDrawList();
          // Remembers where the badge's own vertices will begin; the first of them carries the
          // background colour if the background is painted first.
          const int before = painter->VtxBuffer.Size;
          status_badge("yetkili", tone_colour(c.tone));
          fills.push_back(painter->VtxBuffer[before].col);
        }
      });
    });
    ui.frame();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      EXPECT_EQ(fills[i], tone_colour(cases[i].tint, dark)) << i << (dark ? " dark" : " light");
    }
    const ImFont* font = ui_font(11.5f, FontFamily::Strong);
    EXPECT_FLOAT_EQ(ui.rect("yetkili").GetWidth(), font->CalcTextSizeA(font->FontSize, FLT_MAX, 0, "yetkili").x + 14.0f);
    EXPECT_FLOAT_EQ(ui.rect("yetkili").GetHeight(), font->FontSize + 6.0f);
  }
}

TEST(BrandMark, KeepsItsProportionsAndAThinnestLine) {
  // Column 0 is the size handed to the function, and columns 1 to 4 are the expected results in
  // the order checked here.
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
  UiDriver ui([&] {
    in_test_window([&] { text_input("##ad", name, false, "Ad", false); });
  });
  ui.frame();
  ui.click("##ad");
  // Far longer than the initial two letters, so the test fails if the field edits in a buffer of
  // small fixed size.
  const std::string more(300, 'e');
  ui.type(more);
  EXPECT_EQ(name, "Ay" + more);
  EXPECT_FLOAT_EQ(ui.rect("##ad").GetWidth(), 600.0f - 2.0f * ImGui::GetStyle().WindowPadding.x);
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
      last = text_input("##parola", password, true, nullptr, false);
      responses.push_back(last);
    });
    // Called in every frame once the field has been drawn, so that a release is noticed in the
    // frame in which it happens.
    wipe_released_text_state();
  });
  ui.frame();
  ui.click("##parola");
  ASSERT_TRUE(last.has_focus);
  ui.type("gizli-parola");
  ui.press({GLFW_KEY_BACKSPACE});
  EXPECT_EQ(password, "gizli-parol");
  // No undo record may hold the character that the backspace removed, even while the field keeps
  // the focus.
  EXPECT_EQ(GImGui->InputTextState.Stb.undostate.undo_char_point, 0);
  EXPECT_EQ(GImGui->InputTextState.Stb.undostate.undo_point, 0);

  responses.clear();
  ui.press({GLFW_KEY_ENTER});
  ASSERT_FALSE(responses.empty());
  // Submission shows in the first frame of the key press and the loss of focus by the last, which
  // is why all responses are collected.
  EXPECT_TRUE(responses.front().submitted);
  EXPECT_FALSE(last.has_focus);
  // The wipe concerns the toolkit's copies; the caller's own password must survive it.
  EXPECT_EQ(password, "gizli-parol");
  EXPECT_FALSE(toolkit_holds("gizli-parol"));
  // An ID of 0 means that no field owns the edit state any more.
  EXPECT_EQ(GImGui->InputTextState.ID, 0u);
}

TEST(TextInput, ForgettingTheEditStateLetsGoOfTheFieldAtOnce) {
  SecretString password;
  bool forget = false;
  FieldResponse last;
  UiDriver ui([&] {
    in_test_window([&] { last = text_input("##parola", password, true, nullptr, true); });
    if (forget) {
      // As an action does after reading the field: it wipes it first.
      password.clear();
      // Has to follow the field's drawing in the same frame. While a field is active the toolkit
      // treats its own copy as the current text, so emptying the string is not enough.
      forget_text_edit_state();
      forget = false;
    }
  });
  ui.frame();
  ui.click("##parola");
  ui.type("ikinci-parola");
  // Proves that the search can find the text, which gives the negative check after the forgetting
  // its meaning.
  EXPECT_TRUE(toolkit_holds("ikinci-parola"));
  forget = true;
  ui.frame();
  EXPECT_FALSE(toolkit_holds("ikinci-parola"));
  // last was filled before the state was forgotten, so one more frame is needed to see the focus
  // gone. The password staying empty shows that no old text was written back.
  ui.frame();
  EXPECT_FALSE(last.has_focus);
  EXPECT_TRUE(password.empty());
  // Typing now goes nowhere: the field no longer holds the focus.
  ui.type("x");
  EXPECT_TRUE(password.empty());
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
  // The driver finds the label by its identity, which is separate from the text on the screen.
  ui.click("##kayit-1");
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace zuna::desktop
