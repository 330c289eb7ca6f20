/*
 * Opens a centred window, and scroll areas of limited height, for as long as an object lives:
 * constructors begin, destructors end. Content is therefore drawn between the two, and a scroll
 * area must be gone before the window around it.
 */
#include "ui/floating_window.hpp"

#include <algorithm>

#include "ui/fonts.hpp"
#include "ui/palette.hpp"
#include "ui/zoom.hpp"

namespace zuna::desktop {

FloatingWindow::FloatingWindow(const char* title, float width) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // Set on every frame with the pivot at the window's middle, so it stays centred when the display
  // or its height changes.
  ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  // A height of 0 fits the content on every frame.
  ImGui::SetNextWindowSize(ImVec2(pt(width), 0.0f), ImGuiCond_Always);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, pt(16.0f, 16.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, pt(2.0f));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, tone_colour(Tone::CardFill));
  ImGui::PushStyleColor(ImGuiCol_Border, tone_colour(Tone::StrongBorder));
  ImGui::PushStyleColor(ImGuiCol_TitleBg, tone_colour(Tone::Hover));
  ImGui::PushStyleColor(ImGuiCol_TitleBgActive, tone_colour(Tone::Hover));
  ImGui::PushStyleColor(ImGuiCol_Text, tone_colour(Tone::MainText));
  ImGui::PushFont(ui_font(strong(kBodyText)));
  ImGui::Begin(title, nullptr,
               ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings);
  ImGui::PopFont();
  // Begin has used these for the frame and title bar; popped here, they do not reach the content.
  ImGui::PopStyleColor(5);
  ImGui::PopStyleVar(3);
  ImGui::PushFont(ui_font(kBodyText));
}

FloatingWindow::~FloatingWindow() {
  ImGui::PopFont();
  ImGui::End();
}

ScrollArea::ScrollArea(const char* id, float content_height, float max_height) {
  // Content of 500 points under a maximum of 300 scrolls within 300. A height of 0 would take the
  // window's remaining height instead.
  ImGui::BeginChild(id, ImVec2(0.0f, pt(std::min(content_height, max_height))), false);
}

ScrollArea::~ScrollArea() { ImGui::EndChild(); }

}  // namespace zuna::desktop
