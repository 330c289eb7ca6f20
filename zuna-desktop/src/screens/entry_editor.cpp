#include "screens/entry_editor.hpp"
#include "screens/import_preview.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "app/app.hpp"
#include "app/editor_actions.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/test_hooks.hpp"
#include "ui/text.hpp"
#include "ui/text_fields.hpp"
#include "ui/widgets.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

constexpr float kButtonHeight = 32.0f;

// What the button bar asked for, carried out once it is drawn.
struct EditorRequests {
  bool save = false;
  bool cancel = false;
};

void tax_number_advice(const std::string& vkn) {
  if (!tax_number_warning(vkn)) return;
  wrapped_text_label(kTaxNumberWarning, ui_font(kSmallText), tone_colour(Tone::Warning));
}

// A plain field of a fixed size, 120 × 32, without a hint.
void rotation_days_field(std::string& text) {
  ImFont* font = ui_font(kBodyText);
  ImGui::PushFont(font);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(pt(10.0f), (pt(kButtonHeight) - font->FontSize) * 0.5f));
  ImGui::SetNextItemWidth(pt(120.0f));
  edit_text("##rotation_days", text, EditOptions{});
  record_widget("##rotation_days");
  ImGui::PopStyleVar();
  ImGui::PopFont();
}

void editor_fields(App& app) {
  EntryEditor& form = *app.editor;
  const bool changing = form.editing.has_value();
  text_label(changing ? "Kaydı düzenle" : "Yeni kayıt", ui_font(kSectionTitleText), tone_colour(Tone::MainText));
  text_label("Kayıt, diske yazım başarılı olunca görünür.", ui_font(kNoteText), tone_colour(Tone::MutedText));
  add_space(8.0f);

  field_label("Mükellef");
  if (std::exchange(app.focus_editor, false)) ImGui::SetKeyboardFocusHere();
  text_input("##taxpayer_name", form.taxpayer_name);
  field_label("VKN");
  text_input("##vkn", form.vkn);
  tax_number_advice(form.vkn);
  field_label("Kullanıcı");
  text_input("##userid", form.userid);
  field_label("Şifre");
  text_input("##password", form.password, {.hint = changing ? "boş bırak = mevcut şifre kalır" : "şifre"});
  field_label("Not");
  text_input("##note", form.note);
  field_label("Şifre yenileme (gün)");
  rotation_days_field(form.rotation_days);
}

}  // namespace

// The editor, or else a waiting import; an import stays hidden while the
// editor is open.
void entry_dialogs_ui(App& app) {
  if (app.editor_open()) {
    draw_entry_editor(app);
  } else if (app.import_preview) {
    draw_import_preview(app);
  }
}

void draw_entry_editor(App& app) {
  if (!app.editor) return;
  const float bar = pt(kButtonHeight);
  const float main_height = std::max(ImGui::GetContentRegionAvail().y - bar - ImGui::GetStyle().ItemSpacing.y, 1.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
  ImGui::BeginChild("##editor_fields", ImVec2(0.0f, main_height), false, ImGuiWindowFlags_NoBackground);
  ImGui::PopStyleVar();
  editor_fields(app);
  ImGui::EndChild();

  EditorRequests requests;
  {
    RightToLeftRow row;
    row.place(pt(button_width("Kaydet", true)));
    requests.save = framed_button("Kaydet", accent_look()).clicked;
    row.place(pt(button_width("Vazgeç  (Esc)", false)));
    requests.cancel = framed_button("Vazgeç  (Esc)", secondary_look()).clicked;
  }
  // Both in one frame: the save first.
  if (requests.save) save_entry_editor(app);
  if (requests.cancel) cancel_entry_editor(app);
}

}  // namespace zuna::desktop
