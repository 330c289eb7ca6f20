/*
 * Wraps the toolkit's single-line input for plain and secret texts and clears what it leaves in
 * memory. The toolkit keeps one edit state for all fields, so the code compares its ID with the
 * field's before touching it. A secret is copied into a static buffer, edited there, copied back
 * if changed and wiped from the buffer, all within one call. Both kinds of field end in `finish`,
 * which reads the toolkit's last item and wipes the shared state when focus is lost.
 */
#include "ui/text_fields.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstring>

#include "ui/fonts.hpp"

namespace zuna::desktop {
namespace {

template <typename T>
void wipe_vector(ImVector<T>& v) {
  // Covers the capacity, not just the size, because a vector that shrank still holds its old
  // elements past the end.
  if (v.Data != nullptr) secure_wipe(v.Data, static_cast<std::size_t>(v.Capacity) * sizeof(T));
}

// The text of a secret field lives here while the toolkit edits it, and is
// wiped again before the field returns.
SecretArray<kSecretFieldCapacity>& secret_scratch() {
  // One buffer serves all secret fields, since each call fills it anew and wipes it before
  // returning.
  static SecretArray<kSecretFieldCapacity> scratch;
  return scratch;
}

int resize_string(ImGuiInputTextCallbackData* data) {
  if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
    auto* text = static_cast<std::string*>(data->UserData);
    // Resizing may move the string's storage, so the toolkit must be given the new pointer
    // afterwards.
    text->resize(static_cast<std::size_t>(data->BufTextLen));
    data->Buf = text->data();
  }
  return 0;
}

bool enter_pressed() {
  const ImGuiIO& io = ImGui::GetIO();
  // `false` ignores key repeat, so holding Enter down counts once.
  return ImGui::IsKeyPressed(io.KeyMap[ImGuiKey_Enter], false) ||
         ImGui::IsKeyPressed(io.KeyMap[ImGuiKey_KeyPadEnter], false);
}

void wipe_edit_state(ImGuiInputTextState& state) {
  wipe_vector(state.TextW);
  wipe_vector(state.TextA);
  wipe_vector(state.InitialTextA);
  // Frees the buffers, so the wipes above must come first: afterwards their memory can no longer
  // be reached.
  state.ClearFreeMemory();
  secure_wipe(&state.Stb, sizeof state.Stb);
  state.CurLenW = 0;
  state.CurLenA = 0;
  state.TextAIsValid = false;
  // A fresh start the next time any field is taken.
  state.ID = 0;
}

// Past what a field uses, its shared buffers still hold what the field
// edited before it.
template <typename T>
void wipe_tail(ImVector<T>& v, int used) {
  if (v.Data == nullptr) return;
  const int from = std::clamp(used, 0, v.Capacity);
  secure_wipe(v.Data + from, static_cast<std::size_t>(v.Capacity - from) * sizeof(T));
}

void wipe_unused_tails(ImGuiInputTextState& state) {
  // The extra 1 keeps the terminating zero of the text in use. A TextA that is not valid counts as
  // unused and is wiped whole.
  wipe_tail(state.TextW, state.CurLenW + 1);
  wipe_tail(state.TextA, state.TextAIsValid ? state.CurLenA + 1 : 0);
  wipe_tail(state.InitialTextA, state.InitialTextA.Size);
}

// The toolkit records deleted characters for undo even when undo is off.
void drop_undo_history(ImGuiInputTextState& state) {
  secure_wipe(&state.Stb.undostate, sizeof state.Stb.undostate);
  // Undo records fill these arrays from the front and redo records from the back, so an empty
  // history has its redo points at the end, not at the zeros the wipe leaves.
  state.Stb.undostate.redo_point = STB_TEXTEDIT_UNDOSTATECOUNT;
  state.Stb.undostate.redo_char_point = STB_TEXTEDIT_UNDOCHARCOUNT;
}

FieldResponse finish(bool changed) {
  FieldResponse response;
  response.changed = changed;
  response.has_focus = ImGui::IsItemActive();
  response.lost_focus = ImGui::IsItemDeactivated();
  // Enter alone is not enough: the field must also have been let go in this frame.
  response.submitted = response.lost_focus && enter_pressed();
  response.hovered = ImGui::IsItemHovered();
  ImGuiContext& g = *GImGui;
  if (response.lost_focus) {
    if (g.InputTextState.ID == ImGui::GetItemID()) {
      wipe_edit_state(g.InputTextState);
    } else {
      // A field drawn earlier in this frame took the shared state over and
      // reused its buffers without shrinking them.
      wipe_unused_tails(g.InputTextState);
    }
  }
  return response;
}

void begin_field(const EditOptions& options, bool masked) {
  // Applies to the next item, so it has to come before the field is drawn.
  if (options.take_focus) ImGui::SetKeyboardFocusHere();
  if (masked) ImGui::PushFont(masked_field_font());
}

void end_field(bool masked) {
  if (masked) ImGui::PopFont();
}

}  // namespace

FieldResponse edit_text(const char* id, std::string& text, const EditOptions& options) {
  begin_field(options, false);
  // The size passed is the string's capacity plus its terminating zero; resize_string sets the new
  // length and makes room for longer text.
  const bool changed = ImGui::InputTextWithHint(id, options.hint ? options.hint : "", text.data(), text.capacity() + 1,
                                                ImGuiInputTextFlags_CallbackResize, resize_string, &text);
  end_field(false);
  return finish(changed);
}

FieldResponse edit_secret(const char* id, SecretString& text, const EditOptions& options) {
  auto& scratch = secret_scratch();
  // At most 1023 bytes are copied, which leaves room for the zero written after them.
  const std::size_t length = std::min(text.size(), kSecretFieldCapacity - 1);
  if (length > 0) std::memcpy(scratch.data(), text.data(), length);
  scratch.data()[length] = 0;

  begin_field(options, true);
  char* buffer = reinterpret_cast<char*>(scratch.data());
  const bool changed =
      ImGui::InputTextWithHint(id, options.hint ? options.hint : "", buffer, static_cast<int>(kSecretFieldCapacity),
                               ImGuiInputTextFlags_Password | ImGuiInputTextFlags_NoUndoRedo);
  end_field(true);
  // `buffer` points into the scratch array, so the new text must be taken before the wipe.
  if (changed) text = SecretString(buffer, ::strnlen(buffer, kSecretFieldCapacity));
  scratch.wipe();

  ImGuiContext& g = *GImGui;
  // The ID check spares the undo history of another field that holds the shared state.
  if (g.InputTextState.ID == ImGui::GetItemID()) drop_undo_history(g.InputTextState);
  return finish(changed);
}

void forget_text_edit_state() {
  // Nothing to forget before the window's toolkit exists.
  if (GImGui == nullptr) return;
  ImGuiContext& g = *GImGui;
  // Must precede the wipe, which sets the state's ID to 0; after that the active field could no
  // longer be recognised here.
  if (g.InputTextState.ID != 0 && g.ActiveId == g.InputTextState.ID) ImGui::ClearActiveID();
  wipe_edit_state(g.InputTextState);
  wipe_vector(g.IO.InputQueueCharacters);
}

void wipe_released_text_state() {
  ImGuiContext& g = *GImGui;
  // A field still being edited keeps its state; only one that is no longer active is wiped.
  if (g.InputTextState.ID != 0 && g.ActiveId != g.InputTextState.ID) wipe_edit_state(g.InputTextState);
  // Fields read their typed characters from this queue, so wiping it before the last one is drawn
  // would take input away.
  wipe_vector(g.IO.InputQueueCharacters);
}

void set_caret_blinking(bool blinking) { ImGui::GetIO().ConfigInputTextCursorBlink = blinking; }

}  // namespace zuna::desktop
