/*
 * Draws the window of a pending fill request and turns its clicks into one decision. The body
 * filters the entries by the typed search and paints a row for each match. The rows and the refuse
 * button write to the same optional decision, which stays empty while nothing is clicked. It goes
 * to decide_pending_approval after the window's scope has closed.
 */
#include "screens/approval_window.hpp"

#include <string>

#include "app/app.hpp"
#include "ui/floating_window.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/test_hooks.hpp"
#include "ui/text.hpp"
#include "ui/widgets.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

constexpr float kWindowWidth = 460.0f;
constexpr float kListMaxHeight = 240.0f;
constexpr float kRowHeight = 32.0f;

// A line of the window, registered for the UI tests under its text.
void body_line(std::string_view text, const ImFont* font, Tone tone) {
  text_label(text, font, tone_colour(tone));
  record_widget(text);
}

}  // namespace

void approval_match_row(const PickCandidate& candidate, std::optional<ApprovalDecision>& decision) {
  // Button widths are in points, the cursor and the region in pixels. At zoom 1 a region of 400
  // and a button of 70 leave 400 - 78 = 322 for the label, and the button starts at 330.
  const float button = button_width("Doldur", false);
  const ImVec2 start = ImGui::GetCursorScreenPos();
  const float label_width = ImGui::GetContentRegionAvail().x - pt(button + 8.0f);
  const ImFont* font = ui_font(kBodyText);
  const std::string label = std::string(candidate.taxpayer_name.view()) + " · " + std::string(candidate.vkn.view());
  paint_cell_text(ImGui::GetWindowDrawList(), ImRect(start, ImVec2(start.x + label_width, start.y + pt(kRowHeight))),
                  0.0f, label_width, label, font, tone_colour(Tone::MainText));
  // The label went straight to the draw list and moved no cursor, so the button is placed by hand.
  ImGui::SetCursorScreenPos(ImVec2(start.x + label_width + pt(8.0f), start.y));
  if (framed_button("Doldur", secondary_look()).clicked) decision = ApprovalDecision::fill(candidate.id.view());
}

void approval_window_body(std::string_view hint, const std::vector<PublicEntry>& entries, PendingApproval& pending,
                          std::int64_t seconds_left, std::optional<ApprovalDecision>& decision) {
  body_line("Chrome eklentisi zunadan giriş bilgisi istiyor.", ui_font(strong(kBodyText)), Tone::MainText);
  if (!hint.empty()) {
    // One line, cut to the window: the hint is the extension's, not ours.
    const ImFont* font = ui_font(kBodyText);
    body_line(fit_text_to_width(font, approval_filter_line(hint), ImGui::GetContentRegionAvail().x), font,
              Tone::MutedText);
  }
  body_line(std::to_string(seconds_left) + " sn içinde onaylanmazsa reddedilir.", ui_font(kNoteText), Tone::MutedText);
  // Drawn before the query is built, so that typing filters the list in the same frame.
  text_input("##approval_search", pending.search);

  const std::string query = pick_query(pending.search);
  std::vector<PickCandidate> candidates;
  // Carries the scan's place from one call to the next; an empty result ends the loop.
  std::size_t position = 0;
  while (auto candidate = next_pick_candidate(entries, query, position)) candidates.push_back(std::move(*candidate));
  // With a spacing of 8 a row takes 40 points: five matches ask for 200, seven for 280, which is
  // over the 240 limit.
  const float row = kRowHeight + to_points(ImGui::GetStyle().ItemSpacing.y);
  {
    ScrollArea area("##approval_candidates", candidates.empty() ? row : row * static_cast<float>(candidates.size()),
                    kListMaxHeight);
    if (candidates.empty()) body_line("Eşleşen kayıt yok.", ui_font(kNoteText), Tone::MutedText);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      // The buttons share one label, so the index keeps their ImGui identities apart.
      ImGui::PushID(static_cast<int>(i));
      approval_match_row(candidates[i], decision);
      ImGui::PopID();
    }
  }
  add_space(6.0f);
  ImGui::Separator();
  add_space(6.0f);
  // Refusing wins over a fill chosen in the same frame.
  if (framed_button("Vazgeç", secondary_look()).clicked) decision = ApprovalDecision::cancel();
}

void draw_approval_window(App& app) {
  if (!app.intake.pending_approval) return;
  // A copy, because the body also gets the request itself to change.
  const std::string hint = app.intake.pending_approval->hint;
  std::optional<ApprovalDecision> decision;
  {
    FloatingWindow window(kApprovalWindowTitle, kWindowWidth);
    approval_window_body(hint, app.entries, *app.intake.pending_approval, approval_seconds_left(app), decision);
  }
  decide_pending_approval(app, decision);
}

}  // namespace zuna::desktop
