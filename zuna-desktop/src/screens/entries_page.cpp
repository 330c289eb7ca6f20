/*
 * Runs the entries page: keyboard shortcuts, toolbar, reminder banners, the table and the action
 * bar for the selected entry. Keys are handled first, so their effect on the search and the
 * selection is visible in the same frame. The drawing functions mostly record clicks in
 * EntriesRequests, and draw_entries_page carries them out at the end. This keeps the entry list,
 * and the positions found in it by the search, unchanged while the table is drawn from them. The
 * bar's height is measured before the table, by the same tests that later draw it.
 */
#include "screens/entries_page.hpp"

#include <algorithm>
#include <cfloat>
#include <optional>
#include <string>

#include "app/app.hpp"
#include "app/entries_actions.hpp"
#include "app/import_actions.hpp"
#include "screens/delete_confirm_button.hpp"
#include "screens/entries_table.hpp"
#include "screens/page_headers.hpp"
#include "ui/fonts.hpp"
#include "ui/framed_area.hpp"
#include "ui/keys.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/test_hooks.hpp"
#include "ui/text.hpp"
#include "ui/text_fields.hpp"
#include "ui/widgets.hpp"
#include "ui/wrapping_row.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

// On a narrower area the page stays blank, though its keys still work.
constexpr float kMinPageWidth = 260.0f;
// Toolbar, banners and action bar share it, so texts line up with the buttons beside them.
constexpr float kButtonHeight = 32.0f;
// The search field's identity, the same in every frame, so that the keys
// can tell whether it holds the focus before it is drawn.
constexpr const char* kSearchFieldId = "##entry_search";

// What the page's clicks asked for, carried out once it is drawn; the table
// and its empty state fill their part.
struct EntriesRequests : TableRequests {
  bool go_to_backup = false;
  bool toggle_rotation_list = false;
  // Identities, not pointers: the entry is looked up again when the request is carried out.
  std::optional<std::string> edit;
  std::optional<std::string> remove;
};

// ImGui keeps the state of the last edited field after it loses focus, so the field must also be
// the active item. The test against 0 stops two unset identities from counting as a match.
bool text_field_focused() {
  const ImGuiContext& g = *GImGui;
  return g.ActiveId != 0 && g.InputTextState.ID == g.ActiveId;
}

// Must run before the widgets are drawn, so that a key consumed here does not reach the search
// field as well.
void entry_keys(App& app) {
  if (!entry_keys_active(app)) return;
  // GetID hashes with the current ID stack, so this matches the field only while both are reached
  // in the same window with the same stack.
  const bool search_focused = text_field_focused() && GImGui->ActiveId == ImGui::GetID(kSearchFieldId);
  const bool any_focused = text_field_focused();
  EntryShortcuts keys;
  keys.search_focused = search_focused;
  // All three are taken from the frame, whatever follows.
  keys.find = consume_key(Modifiers::Command, Key::F);
  keys.new_entry = consume_key(Modifiers::Command, Key::N);
  keys.escape = consume_key(Modifiers::None, Key::Escape);
  // Clearing the active item takes the focus from the text field. The two focus flags were read
  // earlier and keep their values for the rest of this function.
  if (apply_entry_shortcuts(app, keys)) ImGui::ClearActiveID();
  // Leaves before the arrows are consumed, so other widgets can still use them when the table may
  // not.
  if (!entry_navigation_allowed(app, any_focused, search_focused)) return;
  const bool up = consume_key(Modifiers::None, Key::ArrowUp);
  const bool down = consume_key(Modifiers::None, Key::ArrowDown);
  // The short circuit matters: without focus in the search field Enter is not consumed and stays
  // available.
  const bool enter = search_focused && consume_key(Modifiers::None, Key::Enter);
  apply_entry_navigation(app, up, down, enter);
}

void search_field(App& app, float width) {
  // The padding below is computed from this font, so the same one must be pushed for the field: a
  // size of 16 leaves (32 - 16) / 2 = 8 above and below.
  ImFont* font = ui_font(kBodyText);
  ImGui::PushFont(font);
  // A box 32 high: the text centred in it.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(pt(10.0f), (pt(kButtonHeight) - font->FontSize) * 0.5f));
  ImGui::SetNextItemWidth(pt(width));
  EditOptions options;
  options.hint = "Mükellef ara (Ctrl/Cmd+F)";
  // Reads the wish for focus and clears it, so the field takes the focus once and not again in
  // each frame.
  options.take_focus = std::exchange(app.entries_view.focus_search, false);
  edit_text(kSearchFieldId, app.entries_view.search_text, options);
  record_widget(kSearchFieldId);
  ImGui::PopStyleVar();
  ImGui::PopFont();
}

void records_toolbar(App& app, EntriesRequests& requests) {
  WrappingRow row;
  // At most 300 points, less when the page itself is narrower: 280 stays 280.
  const float search_width = std::min(to_points(ImGui::GetContentRegionAvail().x), 300.0f);
  row.next(search_width);
  search_field(app, search_width);
  // A viewer gets neither button; the search and the count remain.
  if (app.role != Role::Viewer) {
    row.next(button_width("Yeni kayıt", true));
    if (framed_button("Yeni kayıt", accent_look()).clicked) requests.new_entry = true;
    row.next(button_width("İçe aktar", false));
    if (framed_button("İçe aktar", secondary_look()).clicked) requests.import_file = true;
  }
  // Counts all entries, not those that match the search.
  const std::string count = std::to_string(app.entries.size()) + " kayıt";
  const ImFont* font = ui_font(kNoteText);
  row.next(to_points(text_width(font, count)));
  row_label(count, font, tone_colour(Tone::MutedText), kButtonHeight);
}

// The order turns round here: the tint comes first in AreaLook, the tone second.
AreaLook banner_look(Tone tone, Tone tint) {
  return AreaLook{tone_colour(tint), tone_colour(tone), ImVec2(12.0f, 6.0f)};
}

void go_to_backup(WrappingRow& row, EntriesRequests& requests) {
  row.next(button_width("Yedeğe git", false));
  if (framed_button("Yedeğe git", link_look()).clicked) requests.go_to_backup = true;
}

void backup_warning_banner(std::string_view text, WrappingRow& row, float right, EntriesRequests& requests) {
  // ImGui wants the wrap position relative to the window, and `right` is on the screen: 900 in a
  // window at 200 becomes 700.
  ImGui::PushTextWrapPos(right - ImGui::GetWindowPos().x);
  text_label(text, ui_font(kBodyText), tone_colour(Tone::Warning));
  ImGui::PopTextWrapPos();
  go_to_backup(row, requests);
}

// An amber banner: its frame around a row that wraps.
void backup_warning_banner_row(std::string_view text, EntriesRequests& requests) {
  // Built before the row, which needs its inner edge, and so destroyed after it.
  FramedArea banner(banner_look(Tone::Warning, Tone::WarningTint));
  WrappingRow row(banner.inner_right());
  backup_warning_banner(text, row, banner.inner_right(), requests);
}

void backup_missing_banner(WrappingRow& row, EntriesRequests& requests) {
  const ImU32 amber = tone_colour(Tone::Warning);
  const ImFont* strong_font = ui_font(strong(kBodyText));
  const ImFont* plain = ui_font(kBodyText);
  constexpr std::string_view kTitle = "Yedek eksik:";
  constexpr std::string_view kText = "14 günden beri disk kopyası yok.";
  // Title and text differ in font, so each is measured by its own and may wrap by itself.
  row.next(to_points(text_width(strong_font, kTitle)));
  row_label(kTitle, strong_font, amber, kButtonHeight);
  row.next(to_points(text_width(plain, kText)));
  row_label(kText, plain, amber, kButtonHeight);
  go_to_backup(row, requests);
}

void backup_missing_banner_row(EntriesRequests& requests) {
  FramedArea banner(banner_look(Tone::Warning, Tone::WarningTint));
  WrappingRow row(banner.inner_right());
  backup_missing_banner(row, requests);
}

void backup_reminder_banner(App& app, EntriesRequests& requests) {
  switch (backup_reminder(app, app.services.clock->unix_seconds())) {
    // Returns before the space below, so that no gap is left where no banner stands.
    case BackupReminder::None: return;
    case BackupReminder::MarkerUnreadable:
      backup_warning_banner_row(
          "Yedek işaretçisi (yedek.json) bozuk okunuyor — otomatik kopya duraklatıldı; "
          "Ayarlar'dan 'Şimdi kopyala' ile yeni kopya alın.",
          requests);
      break;
    case BackupReminder::Missing: backup_missing_banner_row(requests); break;
  }
  add_space(8.0f);
}

// Points down when open and right when closed. The offsets are in points from the centre, with y
// growing downwards.
void paint_disclosure_triangle(ImVec2 centre, bool open, ImU32 colour) {
  ImDrawList* painter = ImGui::GetWindowDrawList();
  const auto at = [&](float x, float y) { return ImVec2(centre.x + pt(x), centre.y + pt(y)); };
  if (open) {
    painter->AddTriangleFilled(at(-3.5f, -2.0f), at(3.5f, -2.0f), at(0.0f, 2.5f), colour);
  } else {
    painter->AddTriangleFilled(at(-2.0f, -3.5f), at(-2.0f, 3.5f), at(2.5f, 0.0f), colour);
  }
}

void rotation_status_line(const App& app, const RotationReminder& reminder, ImU32 tone, float right,
                          EntriesRequests& requests) {
  const std::string text = rotation_status_text(reminder);
  const ImFont* font = ui_font(strong(kBodyText));
  const ImVec2 start = ImGui::GetCursorScreenPos();
  // At least 9 points, the room kept for the triangle, even if the font is smaller.
  const float height = std::max(font->FontSize, pt(9.0f));
  // The whole line up to the right edge can be clicked. ImGui asserts on a button of zero width,
  // hence the minimum of 1.
  if (ImGui::InvisibleButton("##rotation_toggle", ImVec2(std::max(right - start.x, 1.0f), height))) {
    requests.toggle_rotation_list = true;
  }
  if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  record_widget(text);
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  // Still the state before a click in this frame; the toggle is applied after drawing.
  const bool open = app.entries_view.rotation_list_open;
  // The button drew nothing, so triangle and text are painted over it: the triangle centred in the
  // first 9 points, the text after them and one spacing.
  paint_disclosure_triangle(ImVec2(start.x + pt(4.5f), start.y + height * 0.5f), open, tone);
  paint_text(ImGui::GetWindowDrawList(), font, ImVec2(start.x + pt(9.0f) + spacing, start.y), tone, text);
}

void records_list_row(const App& app, const RotationItem& item, float right, EntriesRequests& requests) {
  // Built from the entry's id, so two taxpayers of the same name stay separate rows.
  const std::string id = "##rotation:" + item.id;
  const std::string state = rotation_item_state(item);
  const ImFont* state_font = ui_font(kNoteText);
  // The name gets what the state leaves, cut with "…"; the label's own
  // inner space is 12 on each side.
  const float room = right - ImGui::GetCursorScreenPos().x - text_width(state_font, state) - pt(8.0f + 24.0f);
  // With 500 to the right edge and a state 100 wide, the name may take 500 - 100 - 32 = 368 at
  // zoom 1. A negative rest counts as 0.
  const std::string name = fit_text_to_width(ui_font(kBodyText), item.taxpayer_name, std::max(room, 0.0f));
  if (selectable_label(id.c_str(), name, app.entries_view.selected_id == item.id)) requests.select = item.id;
  record_widget(item.taxpayer_name + " (rotasyon)");
  const ImRect label(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  // Right-aligned, but at least 8 points after the label, so the state is pushed to the right
  // rather than painted over the name.
  const float x = std::max(right - text_width(state_font, state), label.Max.x + pt(8.0f));
  paint_text(ImGui::GetWindowDrawList(), state_font, ImVec2(x, label.GetCenter().y - state_font->FontSize * 0.5f),
             tone_colour(item.overdue ? Tone::Danger : Tone::Warning), state);
}

void rotation_reminder_banner(const App& app, EntriesRequests& requests) {
  const RotationReminder reminder = rotation_reminder(app.entries, app.services.clock->unix_seconds());
  if (reminder.empty()) return;
  // A single overdue entry turns the whole banner red, even if the others are merely due soon.
  const bool overdue = !reminder.overdue.empty();
  const ImU32 tone = tone_colour(overdue ? Tone::Danger : Tone::Warning);
  {
    FramedArea banner(banner_look(overdue ? Tone::Danger : Tone::Warning,
                                  overdue ? Tone::DangerTint : Tone::WarningTint));
    rotation_status_line(app, reminder, tone, banner.inner_right(), requests);
    if (app.entries_view.rotation_list_open) {
      ImGui::Indent(pt(16.0f));
      const std::size_t count = reminder.overdue.size() + reminder.due_soon.size();
      // Must equal the height a records_list_row takes, label padding and spacing included;
      // otherwise the list would scroll too early or end in a gap.
      const float row_height = ui_font(kBodyText)->FontSize + pt(12.0f) + ImGui::GetStyle().ItemSpacing.y;
      const float content = static_cast<float>(count) * row_height;
      // With a font of 16 and a spacing of 8 a row takes 36: three rows need 108, while four need
      // 144 and scroll within 140.
      const float height = std::min(content, pt(140.0f));
      const float width = banner.inner_right() - ImGui::GetCursorScreenPos().x;
      // Transparent, so the banner's tint shows through the list.
      ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
      ImGui::BeginChild("##rotation_list", ImVec2(width, height), false);
      // The states end left of the scroll bar, also in the frame in which
      // the list first grows past its height, before the bar shows.
      const float scroll_bar = content > height ? ImGui::GetStyle().ScrollbarSize : 0.0f;
      const float right = ImGui::GetCursorScreenPos().x + std::min(ImGui::GetContentRegionAvail().x, width - scroll_bar);
      // Overdue entries come first. The loop goes over pointers, so neither list is copied.
      for (const auto* list : {&reminder.overdue, &reminder.due_soon}) {
        for (const RotationItem& item : *list) records_list_row(app, item, right, requests);
      }
      ImGui::EndChild();
      ImGui::PopStyleColor();
      ImGui::Unindent(pt(16.0f));
    }
  }
  add_space(8.0f);
}

constexpr std::string_view kDeviceHint = "Veri cihazda, sunucu yok, kurtarma yok. Doğrulama kodunu siz girersiniz.";

// The one test for whether the bar shows buttons or the hint; its height and its drawing both use
// it and so agree. Null for a viewer and while nothing is selected.
const PublicEntry* entry_with_actions(const App& app) {
  const std::optional<std::string>& selected = app.entries_view.selected_id;
  return selected && app.role != Role::Viewer ? find_listed_entry(app, *selected) : nullptr;
}

// Measuring and drawing the hint must use the same font, or the reserved height would be wrong.
const ImFont* hint_font() { return ui_font(kNoteText); }

// At least a button high; the hint may take more lines on a narrow page.
float action_bar_height(const App& app) {
  // At zoom 1 three lines of a 13 point font need 39, more than the 32 of a button, so the bar
  // becomes 8 + 39 = 47 high.
  float content = pt(kButtonHeight);
  if (!entry_with_actions(app)) {
    const float lines = static_cast<float>(
        wrapped_lines(hint_font(), kDeviceHint, ImGui::GetContentRegionAvail().x).size());
    content = std::max(content, lines * hint_font()->FontSize);
  }
  return pt(8.0f) + content;
}

void selected_entry_actions(App& app, EntriesRequests& requests) {
  const PublicEntry* entry = entry_with_actions(app);
  if (!entry) {
    // Level with the buttons while it takes one line.
    const float lines = static_cast<float>(
        wrapped_lines(hint_font(), kDeviceHint, ImGui::GetContentRegionAvail().x).size());
    // One line of 13 leaves 19 and moves down by 9.5; three lines leave nothing and start at the
    // top.
    const float free = pt(kButtonHeight) - lines * hint_font()->FontSize;
    if (free > 0.0f) ImGui::SetCursorPosY(ImGui::GetCursorPosY() + free * 0.5f);
    wrapped_text_label(kDeviceHint, hint_font(), tone_colour(Tone::MutedText));
    return;
  }
  // The name gets what the buttons leave, cut with "…".
  const float spacing = to_points(ImGui::GetStyle().ItemSpacing.x);
  // Reserves room for the confirming label instead of "Sil", so the name is not cut anew when the
  // button changes. Two spacings stand for the gaps between the three items.
  const float buttons = button_width("Düzenle", false) + button_width("Onayla?", true) + 2.0f * spacing;
  const ImFont* strong_font = ui_font(strong(kBodyText));
  const float room = std::max(to_points(ImGui::GetContentRegionAvail().x) - buttons, 0.0f);
  const std::string name = fit_text_to_width(strong_font, entry->taxpayer_name.view(), pt(room));
  row_label(name, strong_font, tone_colour(Tone::MainText), kButtonHeight);
  const std::string id(entry->id.view());
  ImGui::SameLine();
  if (framed_button("Düzenle", secondary_look()).clicked) requests.edit = id;
  ImGui::SameLine();
  // Arms and disarms itself as it is drawn; only the deletion waits.
  if (delete_confirm_button(app, entry_delete_key(id))) requests.remove = id;
}

// The bar under the table: a space, then the actions' row.
void selected_entry_actions_row(App& app, EntriesRequests& requests) {
  // The same 8 points that action_bar_height adds; change both together.
  add_space(8.0f);
  selected_entry_actions(app, requests);
}

}  // namespace

void draw_entries_page(App& app) {
  // Before the width test, so shortcuts work even when the page is too narrow to draw.
  entry_keys(app);
  if (to_points(ImGui::GetContentRegionAvail().x) < kMinPageWidth) return;
  draw_page_header(Page::Entries);
  add_space(8.0f);
  EntriesRequests requests;
  records_toolbar(app, requests);
  add_space(4.0f);
  if (app.role == Role::Admin) backup_reminder_banner(app, requests);
  rotation_reminder_banner(app, requests);

  // The table takes what the action bar at the bottom leaves.
  const std::vector<std::size_t> matches = matching_entries(app.entries, app.entries_view.search_text);
  // With 600 left, a bar of 40 and a spacing of 8, the table gets 552. The minimum of 1 is needed
  // because BeginChild takes 0 or a negative height as a size relative to the remaining space.
  const float table_height =
      std::max(ImGui::GetContentRegionAvail().y - action_bar_height(app) - ImGui::GetStyle().ItemSpacing.y, 1.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
  // The rows scroll inside the card; an empty state taller than the area
  // scrolls with it.
  ImGui::BeginChild("##entries_table_area", ImVec2(0.0f, table_height), false,
                    ImGuiWindowFlags_NoBackground | (matches.empty() ? 0 : ImGuiWindowFlags_NoScrollbar));
  // The child took over the padding when it began, so it can be restored at once for everything
  // inside.
  ImGui::PopStyleVar();
  // `matches` holds positions in app.entries, so entries may not be added or removed between the
  // search and this call.
  entries_table(app, matches, requests);
  // Inside the same child, so the message stands below the table's header band.
  if (matches.empty()) records_empty_state(app, requests);
  ImGui::EndChild();
  selected_entry_actions_row(app, requests);

  // What the page asked for, once it is drawn.
  if (requests.new_entry) open_new_entry(app);
  if (requests.import_file) import_pick_file(app);
  if (requests.go_to_backup) app.page = Page::Settings;
  // Applied here so that the banner's height does not change halfway through a frame.
  if (requests.toggle_rotation_list) app.entries_view.rotation_list_open = !app.entries_view.rotation_list_open;
  if (requests.edit) {
    // The form holds its own copy.
    if (const PublicEntry* entry = find_listed_entry(app, *requests.edit)) open_entry_for_change(app, *entry);
  }
  // After the edit request, whose pointer into the entry list is no longer in use by now.
  if (requests.remove) delete_listed_entry(app, *requests.remove);
  // Set after drawing, so the bar measured and the bar drawn in this frame belong to the same
  // selection.
  if (requests.select) app.entries_view.selected_id = requests.select;
  if (requests.copy) copy_entry_password(app, *requests.copy);
}

}  // namespace zuna::desktop
