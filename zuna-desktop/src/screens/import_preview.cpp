#include "screens/import_preview.hpp"

#include <algorithm>
#include <string>

#include "app/app.hpp"
#include "app/import_actions.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/test_hooks.hpp"
#include "ui/text.hpp"
#include "ui/widgets.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {
namespace {

// Enough to judge the file by, and cheap to draw every frame.
constexpr std::size_t kListedRows = 50;
constexpr std::size_t kListedWarnings = 5;

// What the button bar asked for, carried out once it is drawn.
struct ImportPreviewRequests {
  bool confirm = false;
  bool cancel = false;
};

void preview_body(const ImportPreview& preview) {
  const ImFont* muted_font = ui_font(kNoteText);
  const ImU32 muted = tone_colour(Tone::MutedText);
  const ImU32 amber = tone_colour(Tone::Warning);
  text_label("İçe aktarma önizlemesi", ui_font(kSectionTitleText), tone_colour(Tone::MainText));
  wrapped_text_label(std::to_string(preview.rows.size()) + " satır hazır — " + preview.file_name, muted_font, muted);
  wrapped_text_label("Mevcut kayıtlar silinmez; aynı VKN'li satırlar atlanır.", ui_font(kBodyText), muted);
  if (const std::size_t failures = check_digit_failures(preview); failures > 0) {
    wrapped_text_label(std::to_string(failures) + " kayıtta VKN/TCKN doğrulaması başarısız — yine de aktarılacak.",
                       ui_font(kBodyText), amber);
  }
  if (!preview.warnings.empty()) {
    wrapped_text_label(
        "Dosyada uyarılar var — kayıtlar zunaya yazılmadan önce gözden geçirin:", ui_font(strong(kBodyText)), amber);
    const std::size_t shown = std::min(preview.warnings.size(), kListedWarnings);
    for (std::size_t i = 0; i < shown; ++i) wrapped_text_label(preview.warnings[i], ui_font(kBodyText), amber);
    if (preview.warnings.size() > shown) {
      wrapped_text_label("… ve " + std::to_string(preview.warnings.size() - shown) + " uyarı daha",
                         ui_font(kBodyText), amber);
    }
  }
  ImGui::BeginChild("##import_rows", ImVec2(0.0f, 0.0f), false);
  const std::size_t listed = std::min(preview.rows.size(), kListedRows);
  for (std::size_t i = 0; i < listed; ++i) {
    const ImportRow& row = preview.rows[i];
    std::string line(row.taxpayer_name.view());
    line += " · ";
    line += row.vkn.view();
    line += " · ";
    line += row.userid.view();
    // One line each, cut with "…" on a narrow panel.
    text_label(fit_text_to_width(muted_font, line, ImGui::GetContentRegionAvail().x), muted_font, muted);
  }
  record_widget("##import_rows");
  ImGui::EndChild();
}

}  // namespace

void draw_import_preview(App& app) {
  if (!app.import_preview) return;
  const ImportPreview& preview = *app.import_preview;
  const ImGuiStyle& style = ImGui::GetStyle();
  const float bar_height = pt(32.0f) + style.ItemSpacing.y;
  ImGui::BeginChild("##import_preview", ImVec2(0.0f, -bar_height), false);
  preview_body(preview);
  ImGui::EndChild();

  const char* confirm_label = preview.warnings.empty() ? "Zunaya ekle" : "Yine de içe aktar";
  ImportPreviewRequests requests;
  {
    RightToLeftRow bar;
    const ButtonLook accent = accent_look();
    bar.place(pt(button_width(confirm_label, accent.strong)));
    requests.confirm = framed_button(confirm_label, accent).clicked;
    const ButtonLook secondary = secondary_look();
    bar.place(pt(button_width("Vazgeç", secondary.strong)));
    requests.cancel = framed_button("Vazgeç", secondary).clicked;
  }
  if (requests.confirm) {
    confirm_import(app);
  } else if (requests.cancel) {
    cancel_import(app);
  }
}

}  // namespace zuna::desktop
