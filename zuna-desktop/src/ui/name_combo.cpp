/*
 * Draws a combo box that previews the current name and writes a picked one straight into the
 * caller's string. The font and padding pushed at the start also apply to the open list, and are
 * popped once it has ended.
 */
#include "ui/name_combo.hpp"

#include <cfloat>

#include <imgui.h>

#include "ui/fonts.hpp"
#include "ui/test_hooks.hpp"
#include "ui/widgets.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {

void name_combo(const char* id, std::string& chosen, std::span<const NameChoice> choices,
                const NameComboOptions& options) {
  ImGui::PushFont(ui_font(kBodyText));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, pt(10.0f, options.padding_y));
  // A tiny negative width makes the toolkit stretch the box to the right edge.
  ImGui::SetNextItemWidth(options.width > 0.0f ? pt(options.width) : -FLT_MIN);
  const std::string preview = chosen.empty() ? std::string(options.placeholder) : chosen;
  const bool open = ImGui::BeginCombo(id, preview.c_str());
  record_widget(id);
  if (open) {
    for (std::size_t i = 0; i < choices.size(); ++i) {
      const NameChoice& choice = choices[i];
      // Every item has the same label "##choice", so the index is what tells their IDs apart.
      ImGui::PushID(static_cast<int>(i));
      const std::string& shown = choice.label.empty() ? choice.name : choice.label;
      // Selection compares names, not labels: choices with equal names are all marked.
      if (selectable_label("##choice", shown, choice.name == chosen)) {
        chosen = choice.name;
        ImGui::CloseCurrentPopup();
      }
      record_widget(shown);
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
  ImGui::PopStyleVar();
  ImGui::PopFont();
}

}  // namespace zuna::desktop
