/*
 * Lays out the backup controls: a status line, three buttons that wrap, and two password cards
 * placed side by side or stacked. Each button sets a flag in BackupRequests, and the matching
 * actions run at the end. The passwords are edited in place in app.backup_form, so the actions
 * need no argument but the App.
 */
#include "screens/backup_section.hpp"

#include "app/app.hpp"
#include "app/backup_actions.hpp"
#include "ui/card.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/text.hpp"
#include "ui/widgets.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

// At this width or more the two password cards stand side by side.
constexpr float kSideBySideWidth = 640.0f;
constexpr float kCardMargin = 16.0f;

void muted_note(std::string_view text) { wrapped_text_label(text, ui_font(kNoteText), tone_colour(Tone::MutedText)); }

// A button that goes on the line of the one before while it fits.
bool wrapping_button(const char* label, const ButtonLook& look, bool first) {
  // In pixels, to compare with what ImGui reports as free.
  const float width = pt(button_width(label, look.strong));
  // SameLine comes first so that the free width is that of the current line. With 90 left and a
  // button of 110, NewLine gives the line up again.
  if (!first) {
    ImGui::SameLine();
    if (ImGui::GetContentRegionAvail().x < width) ImGui::NewLine();
  }
  return framed_button(label, look).clicked;
}

// What the section's clicks asked for, carried out once it is drawn.
struct BackupRequests {
  bool choose_folder = false;
  bool copy_now = false;
  bool verify = false;
  bool export_backup = false;
  bool merge = false;
};

void backup_buttons_ui(BackupRequests& requests) {
  // The first button has none before it; SameLine would put it beside the note above.
  requests.choose_folder = wrapping_button("Klasör seç", secondary_look(), true);
  requests.copy_now = wrapping_button("Şimdi kopyala", accent_look(), false);
  requests.verify = wrapping_button("Yedeği doğrula", secondary_look(), false);
}

// One password card; whether its button was clicked in this frame.
bool password_action_card(float width, std::string_view title, const char* field_id, SecretString& field,
                          std::string_view note, const char* button) {
  // The card takes its inner width in points: 300 at zoom 1 becomes 300 - 32 = 268 between the
  // margins.
  Card card(to_points(width) - 2.0f * kCardMargin, kCardMargin);
  field_label(title);
  // Enter in the field does nothing.
  (void)text_input(field_id, field);
  if (!note.empty()) {
    add_space(4.0f);
    muted_note(note);
  }
  add_space(4.0f);
  // The click is read before the card's destructor runs, so the button still lies inside it.
  return framed_button(button, secondary_look()).clicked;
}

}  // namespace

void backup_section_ui(App& app, std::string_view heading) {
  card_title(heading);
  // Read before the actions run, so their outcome shows in the next frame at the earliest.
  muted_note(backup_status_text(app));
  BackupRequests requests;
  backup_buttons_ui(requests);
  muted_note(
      "Kopyalar şifrelidir ve üzerine yazılmaz; doğrulama parola istemez, dosya bozulmuşsa SHA-256 damgasından "
      "anlaşılır.");
  add_space(8.0f + 12.0f);

  const float available = ImGui::GetContentRegionAvail().x;
  // Compared in points, so zoom counts: 900 pixels at zoom 1.5 are 600 points, and the cards are
  // stacked.
  const bool side_by_side = to_points(available) >= kSideBySideWidth;
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  // Two cards and the gap fill the line exactly: 700 with a gap of 8 gives 346 each.
  const float width = side_by_side ? (available - spacing) / 2.0f : available;
  requests.export_backup = password_action_card(width, "Yedek parolası", "##backup_password",
                                                   app.backup_form.backup_password, {}, "Yedek al");
  if (side_by_side) {
    // The gap must be the one subtracted above, or the second card would miss the right edge.
    ImGui::SameLine(0.0f, spacing);
  } else {
    add_space(8.0f);
  }
  requests.merge = password_action_card(
      width, "Geri yükleme parolası", "##restore_password", app.backup_form.restore_password,
      "Yedekteki yeni kayıtlar eklenir; mevcutlar silinmez.", "Yedekten eksikleri ekle");

  // Each flag is tested by itself, in a fixed order, after both password fields have been drawn.
  if (requests.choose_folder) choose_backup_folder_action(app);
  if (requests.copy_now) copy_vault_now(app);
  if (requests.verify) verify_last_copy(app);
  if (requests.export_backup) export_backup_action(app);
  if (requests.merge) merge_backup_action(app);
}

}  // namespace zuna::desktop
