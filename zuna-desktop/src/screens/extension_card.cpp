#include "screens/extension_card.hpp"

#include <string>
#include <string_view>

#include "app/app.hpp"
#include "app/extension_actions.hpp"
#include "ui/fonts.hpp"
#include "ui/framed_area.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/test_hooks.hpp"
#include "ui/text.hpp"
#include "ui/widgets.hpp"
#include "ui/wrapping_row.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

constexpr float kStepGap = 8.0f;

// What the card's clicks asked for, carried out once it is drawn.
struct ExtensionRequests {
  bool prepare = false;
  bool copy_page_address = false;
  bool copy_folder = false;
  bool open_folder = false;
};

ImU32 badge_tone(ExtensionLink link) {
  switch (link) {
    case ExtensionLink::BridgeOff: return tone_colour(Tone::Danger);
    case ExtensionLink::NotConnected: return tone_colour(Tone::Warning);
    case ExtensionLink::Connected: return tone_colour(Tone::Success);
  }
  // Reached only by a value outside the enumerators. The switch has no default, which lets
  // compilers point out an enumerator added later.
  return tone_colour(Tone::Warning);
}

void step_heading(std::string_view text) {
  add_space(kStepGap);
  wrapped_text_label(text, ui_font(strong(kBodyText)), tone_colour(Tone::MainText));
}

// A button of the row; whether it was clicked in this frame.
bool row_button(WrappingRow& row, const char* label, const ButtonLook& look) {
  // The width must be measured with the same label and weight the button is drawn with, since the
  // row places it before it exists.
  row.next(button_width(label, look.strong));
  return framed_button(label, look).clicked;
}

// The muted hint at the row's end, level with its buttons.
void row_hint(WrappingRow& row, std::string_view hint) {
  const ImFont* font = ui_font(kNoteText);
  row.next(to_points(text_width(font, hint)));
  row_label(hint, font, tone_colour(Tone::MutedText), 32.0f);
}

void extension_status_badge(const App& app) {
  const ExtensionBadge badge = extension_badge(app);
  status_badge(badge.text, badge_tone(badge.link), to_points(ImGui::GetContentRegionAvail().x));
}

void extension_prepare_button(ExtensionRequests& requests) {
  WrappingRow row;
  requests.prepare = row_button(row, "Eklentiyi hazırla / yenile", accent_look());
  row_hint(row, "Dosyaları yazar ve Chrome'a köprüyü tanıtır.");
}

void extension_step_open_page(ExtensionRequests& requests) {
  WrappingRow row;
  requests.copy_page_address = row_button(row, "chrome://extensions adresini kopyala", secondary_look());
  row_hint(row, "Chrome'un adres çubuğuna yapıştırın.");
}

void extension_folder_label(std::string_view folder) {
  wrapped_text_label(folder, ui_font(monospace(kSmallText)), tone_colour(Tone::MutedText));
  record_widget(folder);
}

void extension_step_folder(ExtensionRequests& requests) {
  WrappingRow row;
  requests.copy_folder = row_button(row, "Klasör yolunu kopyala", secondary_look());
  requests.open_folder = row_button(row, "Klasörü aç", secondary_look());
  row_hint(row, "Üst klasörü değil, tam bu klasörü seçin.");
}

void warning_box() {
  const ImU32 warning = tone_colour(Tone::Warning);
  FramedArea box(AreaLook{tone_colour(Tone::WarningTint), warning, ImVec2(12.0f, 6.0f)});
  // The wrap position counts from the window's left edge, the box's edge from the screen's: an
  // edge at 900 in a window that starts at 300 wraps at 600.
  ImGui::PushTextWrapPos(box.inner_right() - ImGui::GetWindowPos().x);
  text_label(extension_warning_text(), ui_font(kSmallText), warning);
  ImGui::PopTextWrapPos();
}

}  // namespace

void draw_extension_card(App& app) {
  ExtensionRequests requests;
  extension_status_badge(app);
  step_heading("1. Eklentiyi hazırlayın");
  extension_prepare_button(requests);
  step_heading("2. Chrome'da eklentiler sayfasını açın");
  extension_step_open_page(requests);
  step_heading("3. Sağ üstteki \"Geliştirici modu\" anahtarını açın");
  step_heading("4. \"Paketlenmemiş öğe yükle\"ye tıklayıp şu klasörü seçin");
  extension_folder_label(extension_folder_text(app));
  extension_step_folder(requests);
  step_heading("5. Çalıştığını denetleyin");
  wrapped_text_label(
      "Chrome'da araç çubuğundaki yapboz simgesinden \"Zarvel\"nı iğneleyip açın: üstte \"zuna bağlı\" yazmalı; bu "
      "sayfadaki rozet de yeşile döner.",
      ui_font(kNoteText), tone_colour(Tone::MutedText));
  add_space(kStepGap);
  warning_box();

  if (requests.prepare) prepare_extension(app);
  if (requests.copy_page_address) copy_extensions_page_address(app);
  if (requests.copy_folder) copy_extension_folder(app);
  if (requests.open_folder) open_extension_folder(app);
}

}  // namespace zuna::desktop
