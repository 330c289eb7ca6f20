/*
 * Checks what the widgets build on: text fitting and wrapping, font baking, consumed keys, panels,
 * theme and zoom. Where fonts or layout matter, a `UiDriver` callback measures inside a frame and
 * leaves its results in locals captured by reference, which the test reads after `frame` returns.
 * Zoom, display scale and dark mode belong to the process, not to a context. A driver's
 * constructor resets them, so a test changes them only after making its driver, and the tests
 * without a driver set the zoom they need themselves.
 */
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "support/ui_driver.hpp"
#include "ui/fonts.hpp"
#include "ui/keys.hpp"
#include "ui/palette.hpp"
#include "ui/panels.hpp"
#include "ui/text.hpp"
#include "ui/theme.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

using testing::in_test_window;
using testing::UiDriver;

TEST(TextFitting, ShowsWhatFitsWholeAndCutsTheRestWithAnEllipsis) {
  std::vector<std::string> shown;
  UiDriver ui([&] {
    const ImFont* font = ui_font(kBodyText);
    const std::string name = "Yılmaz Muhasebe Ltd. Şti.";
    const float width = text_width(font, name);
    // In order: an exact fit, one letter too many, half the width, a line break, a single pixel
    // and an empty text. The line break is cut although 1000 pixels have room for both words,
    // since only the first line can show.
    shown = {fit_text_to_width(font, name, width), fit_text_to_width(font, name + "x", width),
             fit_text_to_width(font, name, width / 2.0f), fit_text_to_width(font, "Çok\nsatır", 1000.0f),
             fit_text_to_width(font, name, 1.0f), fit_text_to_width(font, "", 0.0f)};
    // Only the two results cut to a real width are measured; the lone ellipsis of the one-pixel
    // case is wider than its limit.
    for (std::size_t i = 1; i < 3; ++i) EXPECT_LE(text_width(font, shown[i]), i == 1 ? width : width / 2.0f);
  });
  ui.frame();
  EXPECT_EQ(shown[0], "Yılmaz Muhasebe Ltd. Şti.");
  // Just the beginning is compared, because the exact place of the cut depends on the font's glyph
  // widths.
  EXPECT_TRUE(shown[1].ends_with("…") && shown[1].starts_with("Yılmaz Muhasebe Ltd.")) << shown[1];
  EXPECT_TRUE(shown[2].ends_with("…") && shown[2].starts_with("Yılmaz")) << shown[2];
  EXPECT_EQ(shown[3], "Çok…");
  EXPECT_EQ(shown[4], "…");
  EXPECT_EQ(shown[5], "");
}

TEST(TextWrapping, BreaksBetweenWordsInsideOverlongOnesAndKeepsLineBreaks) {
  struct Case {
    std::string text;
    std::string as_wide_as;  // the width, a little more than this text's
    // Left empty for a text whose breaks depend on the font; then only the rules for broken words
    // are checked.
    std::vector<std::string> lines;
  };
  // The text with two spaces in a row shows that spacing inside a line is kept, and that a line
  // break ends the line even where the width has room for more.
  const std::vector<Case> cases{
      {"Aramanla eşleşen kayıt yok.", "Aramanla eşleşen kayıt yok.", {"Aramanla eşleşen kayıt yok."}},
      {"Aramanla eşleşen kayıt yok.", "Aramanla eşleşen", {"Aramanla eşleşen", "kayıt yok."}},
      {"Aramanla eşleşen kayıt yok.", "Aramanla", {"Aramanla", "eşleşen", "kayıt yok."}},
      // Broken inside, every line within the width.
      {"C:\\Users\\muhasebe\\zarvel.json", "C:\\Users", {}},
      {"bir\niki  üç", "bir iki üç dört", {"bir", "iki  üç"}},
      {"", "bir", {}},
  };
  UiDriver ui([&] {
    const ImFont* font = ui_font(kBodyText);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text + " in " + c.as_wide_as);
      // The extra pixel keeps rounding from pushing a text that just fits onto another line.
      const float width = text_width(font, c.as_wide_as) + 1.0f;
      const std::vector<std::string_view> lines = wrapped_lines(font, c.text, width);
      std::string joined;
      for (const std::string_view line : lines) {
        EXPECT_LE(text_width(font, line), width);
        EXPECT_FALSE(line.empty());
        joined += line;
      }
      // An empty text is compared exactly as well: it has to give no lines at all, not one empty
      // line.
      if (!c.lines.empty() || c.text.empty()) {
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines);
      } else {
        EXPECT_GT(lines.size(), 2u);
        // Joined lines give the text back only when the breaks fall inside a word. A break between
        // words drops the space, as in "Aramanla eşleşen" and "kayıt yok.".
        EXPECT_EQ(joined, c.text);
      }
    }
  });
  ui.frame();
}

TEST(TextWrapping, ACentredLabelCentresEachOfItsLines) {
  constexpr std::string_view kText = "İlk mükellefi ekleyin — ya da elinizdeki listeyi içe aktarın.";
  UiDriver ui([] {
    in_test_window([] { centred_label(kText, ui_font(kBodyText), tone_colour(Tone::MutedText)); },
                   ImVec2(216.0f, 400.0f));
  });
  ui.frame();
  // The window's inner width is 200 with its margins of 8.
  ASSERT_GE(ui.texts().size(), 2u);
  float top = 0.0f;
  for (const testing::PlacedText& line : ui.texts()) {
    // The inner width runs from 8 to 208, so its middle is at 108.
    EXPECT_NEAR(line.rect.GetCenter().x, 108.0f, 1.0f) << line.text;
    EXPECT_LE(line.rect.GetWidth(), 200.0f) << line.text;
    EXPECT_GT(line.rect.Min.y, top);
    top = line.rect.Min.y;
  }
}

// Holds both the expected sizes of a case and those the callback saw, in pixels. The two scales
// multiply: at 1.3 and 1.5 the body text of 14 points is baked at 14 × 1.95 = 27.3.
struct BakedSizes {
  float zoom;
  float display;
  // `unbaked_strong` is what a request for 17 points gets: 16 points times the scale, so 20.8
  // pixels at 1.3.
  float body, strong, monospace, unbaked_strong;
};

TEST(Fonts, AreBakedForTheCurrentScaleOnlyAndAgainWhenItChanges) {
  const std::vector<BakedSizes> cases{
      {1.0f, 1.0f, 14.0f, 11.5f, 13.0f, 16.0f},
      {1.3f, 1.0f, 14.0f * 1.3f, 11.5f * 1.3f, 13.0f * 1.3f, 16.0f * 1.3f},
      {1.3f, 1.5f, 14.0f * 1.95f, 11.5f * 1.95f, 13.0f * 1.95f, 16.0f * 1.95f},
      {0.9f, 2.0f, 14.0f * 1.8f, 11.5f * 1.8f, 13.0f * 1.8f, 16.0f * 1.8f},
  };
  BakedSizes seen{};
  UiDriver ui([&] {
    // Not baked: the nearest size of the family.
    seen = {zoom_factor(),
            display_scale(),
            ui_font(kBodyText)->FontSize,
            ui_font(kBadgeText)->FontSize,
            ui_font(kMonospaceText)->FontSize,
            ui_font(TextStyle{17.0f, FontFamily::Strong})->FontSize};
  });
  for (const BakedSizes& c : cases) {
    set_zoom_factor(c.zoom);
    set_display_scale(c.display);
    // The fonts are baked again at the start of this frame, so the callback already sees the new
    // sizes.
    ui.frame();
    EXPECT_FLOAT_EQ(seen.body, c.body) << c.zoom << " " << c.display;
    EXPECT_FLOAT_EQ(seen.strong, c.strong) << c.zoom << " " << c.display;
    EXPECT_FLOAT_EQ(seen.monospace, c.monospace) << c.zoom << " " << c.display;
    EXPECT_FLOAT_EQ(seen.unbaked_strong, c.unbaked_strong) << c.zoom << " " << c.display;
    // One font for each size the screens use and the masked field's: one
    // scale, not four.
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts.Size, 19);
    // Each bake drops the fonts of the one before, as the constant count shows, so the default has
    // to be set to the new body font too.
    EXPECT_EQ(ImGui::GetIO().FontDefault, ui_font(kBodyText));
    // Nothing changed since: nothing is baked.
    EXPECT_FALSE(ui_fonts_stale());
    EXPECT_FALSE(refresh_ui_fonts());
  }
  // Both scales outlive the driver, and a later test may run without one to reset them.
  set_display_scale(1.0f);
  set_zoom_factor(1.0f);
}

TEST(Fonts, EveryStyleOfTheTypeScaleIsBakedAtItsOwnSize) {
  std::vector<std::pair<float, float>> sizes;
  UiDriver ui([&] {
    sizes.clear();
    for (const TextStyle style : {kNoteText, kBadgeText, kSmallText, kFieldLabelText, kSubtitleText, kMonospaceText,
                                  kBodyText, kButtonText, kCardTitleText, kSectionTitleText, kLockTitleText,
                                  kPageTitleText, strong(kBodyText), monospace(kSmallText)}) {
      sizes.emplace_back(style.size, ui_font(style)->FontSize);
    }
  });
  ui.frame();
  // Guards the loop below, which would check nothing if the callback had left the list empty.
  ASSERT_EQ(sizes.size(), 14u);
  // At a zoom and display scale of 1 a point is a pixel, so the size asked for is the size baked.
  for (const auto& [size, baked] : sizes) EXPECT_FLOAT_EQ(baked, size);
}

TEST(Fonts, EveryFontHasEveryLetterAndSignOfTheTexts) {
  // Also where the system has none of the font files: the embedded font
  // stands in, and lends a font the glyphs its file lacks.
  const std::u16string letters = u"çÇğĞıİöÖşŞüÜâÂîÎûÛ–—“”•…→−";
  std::vector<std::string> missing;
  UiDriver ui([&] {
    missing.clear();
    for (const TextStyle style : {kPageTitleText, kBodyText, kSmallText, kMonospaceText, strong(kBodyText)}) {
      const ImFont* font = ui_font(style);
      // The highest of these characters is the minus sign, U+2212. A table indexed by character
      // needs 0x2213 entries to reach it, which is the limit checked below.
      for (char16_t c : letters) {
        // `FindGlyph` would answer with the fallback glyph; this lookup returns null for a
        // character the font lacks.
        if (!font->FindGlyphNoFallback(static_cast<ImWchar>(c))) {
          missing.push_back(std::to_string(style.size) + " U+" + std::to_string(static_cast<int>(c)));
        }
      }
      // No lookup table runs up to U+FFFD.
      EXPECT_LE(font->IndexLookup.Size, 0x2213);
    }
  });
  ui.frame();
  // The message is built only on failure, when the list has an entry for `front` to return.
  EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST(Fonts, ACharacterWithoutAGlyphDrawsTheReplacementDiamond) {
  const ImFontGlyph* replacement = nullptr;
  std::vector<const ImFontGlyph*> drawn;
  UiDriver ui([&] {
    const ImFont* font = ui_font(kBodyText);
    EXPECT_EQ(font->FallbackChar, kReplacementGlyph);
    replacement = font->FindGlyphNoFallback(kReplacementGlyph);
    // U+FFFD itself, Cyrillic and a CJK ideograph.
    drawn = {font->FindGlyph(0xFFFD), font->FindGlyph(0x0416), font->FindGlyph(0x4E2D)};
  });
  ui.frame();
  ASSERT_NE(replacement, nullptr);
  // Equal pointers show that the lookups fell back to this very glyph and not to one that looks
  // like it.
  for (const ImFontGlyph* glyph : drawn) EXPECT_EQ(glyph, replacement);
  EXPECT_TRUE(replacement->Visible);

  // A diamond with a question mark cut out: its tips are covered, its
  // corners clear, and less than the whole diamond is.
  const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  // The alpha pixels stay in memory after a bake until the atlas is told to clear them, so the
  // drawn shape can be read here without a renderer.
  ASSERT_NE(atlas.TexPixelsAlpha8, nullptr);
  // U and V are fractions of the atlas; times its size and rounded they give the glyph's first
  // pixel.
  const int x0 = static_cast<int>(std::lround(replacement->U0 * atlas.TexWidth));
  const int y0 = static_cast<int>(std::lround(replacement->V0 * atlas.TexHeight));
  // The glyph is taken as square: this width also serves as its height below.
  const int side = static_cast<int>(std::lround((replacement->U1 - replacement->U0) * atlas.TexWidth));
  ASSERT_GE(side, 5);
  const auto alpha = [&](int x, int y) { return atlas.TexPixelsAlpha8[(y0 + y) * atlas.TexWidth + x0 + x]; };
  EXPECT_GT(alpha(1, side / 2), 128);
  EXPECT_GT(alpha(side - 2, side / 2), 128);
  EXPECT_LT(alpha(0, 0), 64);
  EXPECT_LT(alpha(side - 1, side - 1), 64);
  double covered = 0.0;
  for (int y = 0; y < side; ++y) {
    // A pixel counts by its alpha, so a half covered edge adds a half.
    for (int x = 0; x < side; ++x) covered += alpha(x, y) / 255.0;
  }
  // A full diamond covers half of its square. With a side of 10 that is 50 of 100 pixels, and the
  // sum has to lie between 25 and 45: enough for the shape, too little for one without a cut-out.
  const double diamond = side * side / 2.0;
  EXPECT_LT(covered, 0.9 * diamond);
  EXPECT_GT(covered, 0.5 * diamond);
  // The pen moves on by more than the glyph's width, so two diamonds in a row stay apart.
  EXPECT_GT(replacement->AdvanceX, static_cast<float>(side));
}

TEST(Fonts, AMaskedFieldDrawsBullets) {
  bool same_glyph = false;
  UiDriver ui([&] {
    // ImGui masks a password with the font's '*', so this font has to answer '*' with its bullet.
    // The null check keeps a font without a bullet from passing.
    const ImFont* masked = masked_field_font();
    const ImFontGlyph* bullet = masked->FindGlyphNoFallback(0x2022);
    same_glyph = bullet != nullptr && masked->FindGlyph('*') == bullet;
  });
  ui.frame();
  EXPECT_TRUE(same_glyph);
}

TEST(ConsumedKeys, APressIsTakenOnceAndHiddenFromTheWidgets) {
  int first = 0;
  int second = 0;
  int seen_by_widgets = 0;
  int plain = 0;
  UiDriver ui([&] {
    // The order of these queries matters: the first takes the press, and the second and the
    // widgets' own query after it must find nothing.
    if (consume_key(Modifiers::Command, Key::Equals)) ++first;
    if (consume_key(Modifiers::Command, Key::Equals)) ++second;
    if (ImGui::IsKeyPressed(GLFW_KEY_EQUAL)) ++seen_by_widgets;
    if (consume_key(Modifiers::None, Key::Escape)) ++plain;
  });
  ui.press({GLFW_KEY_EQUAL}, true);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(seen_by_widgets, 0);

  // Ctrl with Alt is AltGr, and a plain key is no command.
  ui.press({GLFW_KEY_EQUAL}, true, true);
  ui.press({GLFW_KEY_EQUAL}, false);
  EXPECT_EQ(first, 1);
  // `Modifiers::None` asks for no modifier at all, so Escape with Ctrl held is not taken.
  ui.press({GLFW_KEY_ESCAPE}, true);
  EXPECT_EQ(plain, 0);
  ui.press(Key::Escape);
  EXPECT_EQ(plain, 1);
}

TEST(ConsumedKeys, KeypadTwinsCountAsTheKey) {
  int minus = 0;
  UiDriver ui([&] {
    if (consume_key(Modifiers::Command, Key::Minus)) ++minus;
  });
  // `press` ends with a frame in which the keys are up, so these calls are separate presses and
  // the expected count is 1 + 1 + 1.
  ui.press({GLFW_KEY_KP_SUBTRACT}, true);
  ui.press({GLFW_KEY_MINUS}, true);
  // Both in one frame: one press.
  ui.press({GLFW_KEY_MINUS, GLFW_KEY_KP_SUBTRACT}, true);
  EXPECT_EQ(minus, 3);
}

struct PanelRects {
  ImRect left, bottom, right, central;
  // In points, while the rectangles are in pixels: at a zoom of 1.3 the 746 pixels left over are
  // about 573.8 points.
  float remaining_after_left = 0.0f;
};

// Reads ImGui's current window, so it has to be called while the panel is still open.
ImRect window_rect() {
  const ImVec2 pos = ImGui::GetWindowPos();
  const ImVec2 size = ImGui::GetWindowSize();
  return ImRect(pos, ImVec2(pos.x + size.x, pos.y + size.y));
}

TEST(Panels, TakeTheirStripsInOrderAndTheCentreTakesTheRest) {
  PanelRects rects;
  int status_lines = 1;
  UiDriver ui(
      [&] {
        PanelLayout layout;
        {
          // The braces end `panel` before the next one is asked for.
          auto panel = layout.left("##left", 196.0f, PanelFrame{});
          rects.left = window_rect();
        }
        rects.remaining_after_left = layout.remaining_width();
        {
          auto panel = layout.bottom("##bottom", 28.0f, PanelFrame{0, 1.0f, 0, ImVec2(16.0f, 6.0f)});
          for (int i = 0; i < status_lines; ++i) ImGui::TextUnformatted("satır");
          rects.bottom = window_rect();
        }
        {
          auto panel = layout.right("##right", 380.0f, PanelFrame{});
          rects.right = window_rect();
        }
        {
          auto panel = layout.central("##central", PanelFrame{});
          rects.central = window_rect();
        }
      },
      ImVec2(1000.0f, 700.0f));
  // The bottom panel takes its height from the content of the frame before, so one frame is not
  // enough to settle it.
  ui.frames(2);
  // The left panel comes first and has the full height of 700. The bottom one starts beside it at
  // 196, the right one stands on the bottom one, and the centre is left with 196 to 1000 − 380 =
  // 620.
  EXPECT_EQ(rects.left.Min, ImVec2(0.0f, 0.0f));
  EXPECT_EQ(rects.left.Max, ImVec2(196.0f, 700.0f));
  EXPECT_FLOAT_EQ(rects.remaining_after_left, 804.0f);
  EXPECT_FLOAT_EQ(rects.bottom.Min.x, 196.0f);
  EXPECT_FLOAT_EQ(rects.bottom.GetHeight(), 28.0f);
  EXPECT_EQ(rects.right.Max, ImVec2(1000.0f, rects.bottom.Min.y));
  EXPECT_FLOAT_EQ(rects.right.GetWidth(), 380.0f);
  EXPECT_EQ(rects.central.Min, ImVec2(196.0f, 0.0f));
  EXPECT_EQ(rects.central.Max, ImVec2(620.0f, rects.bottom.Min.y));

  // The status line grows with its content from the next frame on.
  status_lines = 3;
  ui.frame();
  // Still the old height: this frame was the first to measure the three lines.
  EXPECT_FLOAT_EQ(rects.bottom.GetHeight(), 28.0f);
  ui.frame();
  // Three lines of 14 and a padding of 6 above and below make 54; the gaps between the lines come
  // on top.
  EXPECT_GT(rects.bottom.GetHeight(), 3.0f * ui_font(kBodyText)->FontSize + 12.0f);
  EXPECT_EQ(rects.central.Max.y, rects.bottom.Min.y);

  // At 130 % a point is 1.3 pixels; panels meet on whole pixels.
  set_zoom_factor(1.3f);
  ui.frame();
  // 196 × 1.3 is 254.8, and the panel takes 254: the fraction is dropped, not rounded to the
  // nearest.
  EXPECT_FLOAT_EQ(rects.left.GetWidth(), 254.0f);
  EXPECT_FLOAT_EQ(rects.central.Min.x, 254.0f);
  EXPECT_FLOAT_EQ(rects.remaining_after_left, (1000.0f - 254.0f) / 1.3f);
}

TEST(Theme, TheDarkFlagChoosesTheColours) {
  AppliedLook look;
  UiDriver ui([] {});
  ui.frame();
  // The driver starts in the light theme, so each of the three steps is a real change.
  for (bool dark : {true, false, true}) {
    apply_theme(dark, look);
    EXPECT_EQ(dark_mode_active(), dark);
    EXPECT_EQ(look.dark, dark);
    EXPECT_EQ(ImGui::GetStyle().Colors[ImGuiCol_WindowBg],
              ImGui::ColorConvertU32ToFloat4(tone_colour(Tone::CardFill, dark)));
  }
}

TEST(Theme, TheStyleIsDerivedFromItsBaseSoScalesNeverCompound) {
  AppliedLook look;
  UiDriver ui([] {});
  ui.frame();
  // Were each scale applied to the style left by the last one, the sizes would end at about 2.27
  // times the base instead of 1.3.
  for (float zoom : {1.3f, 0.9f, 1.3f, 1.15f, 1.3f}) {
    set_zoom_factor(zoom);
    apply_theme(false, look);
  }
  ImGuiStyle expected = app_style(false);
  expected.ScaleAllSizes(1.3f);
  EXPECT_EQ(ImGui::GetStyle().FramePadding, expected.FramePadding);
  EXPECT_EQ(ImGui::GetStyle().ItemSpacing, expected.ItemSpacing);
  EXPECT_FLOAT_EQ(ImGui::GetStyle().ScrollbarSize, expected.ScrollbarSize);

  // Nothing changed: the style is left as it is.
  ImGui::GetStyle().Alpha = 0.5f;
  // Alpha serves as a mark here. The flag and the scales are those `look` remembers, so 0.5
  // survives; the next call changes the flag, and the style is written anew with an Alpha of 1.
  apply_theme(false, look);
  EXPECT_FLOAT_EQ(ImGui::GetStyle().Alpha, 0.5f);
  apply_theme(true, look);
  EXPECT_FLOAT_EQ(ImGui::GetStyle().Alpha, 1.0f);

  // The display's scale multiplies the text scale's.
  set_display_scale(1.5f);
  apply_theme(true, look);
  ImGuiStyle on_large_display = app_style(true);
  // Scaled once by the product, since `ScaleAllSizes` drops fractions and two calls could lose
  // more than one.
  on_large_display.ScaleAllSizes(1.3f * 1.5f);
  EXPECT_EQ(ImGui::GetStyle().FramePadding, on_large_display.FramePadding);
  set_display_scale(1.0f);
  set_zoom_factor(1.0f);
}

TEST(Zoom, ChangesOnlyBeyondTheSinglePrecisionEpsilon) {
  set_zoom_factor(1.0f);
  EXPECT_FALSE(set_zoom_factor(1.0f + FLT_EPSILON / 2.0f));
  EXPECT_TRUE(set_zoom_factor(1.15f));
  EXPECT_FLOAT_EQ(pt(20.0f), 23.0f);
  // Zero is refused, and the answer is false just as for a value that changes nothing.
  EXPECT_FALSE(set_zoom_factor(0.0f));
  set_zoom_factor(1.0f);
}

TEST(Zoom, APointIsTheTextScaleTimesTheDisplayScaleInPixels) {
  set_zoom_factor(1.3f);
  EXPECT_FALSE(set_display_scale(-1.0f));
  EXPECT_TRUE(set_display_scale(1.5f));
  // 100 × 1.3 × 1.5 = 195, and `to_points` undoes both factors.
  EXPECT_FLOAT_EQ(pt(100.0f), 195.0f);
  EXPECT_FLOAT_EQ(to_points(195.0f), 100.0f);
  set_display_scale(1.0f);
  set_zoom_factor(1.0f);
}

}  // namespace
}  // namespace zuna::desktop
