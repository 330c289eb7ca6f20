#pragma once
// Single-line text fields on the program's own texts. A secret field edits
// through one fixed wiping buffer and keeps no undo history, and the
// toolkit's own copy of the text being edited is wiped as soon as the field
// is let go.

#include <cstddef>
#include <string>

#include "zuna/secret.hpp"

namespace zuna::desktop {

// Bytes a secret field can hold, its terminating zero included.
inline constexpr std::size_t kSecretFieldCapacity = 1024;

struct EditOptions {
  const char* hint = nullptr;  // shown while the field is empty
  bool take_focus = false;     // the keyboard focus goes here in this frame
};

struct FieldResponse {
  bool changed = false;
  bool has_focus = false;
  bool lost_focus = false;  // in this frame
  bool submitted = false;   // lost focus in a frame in which Enter was pressed
  bool hovered = false;
};

// `id` names the field ("##…"); it is never shown. The field takes the
// width the layout gives the next item. A secret field draws every
// character as a bullet.
FieldResponse edit_text(const char* id, std::string& text, const EditOptions& options);
FieldResponse edit_secret(const char* id, SecretString& text, const EditOptions& options);

// Lets go of the field being edited and wipes the toolkit's copy of its
// text and the characters typed: on every lock and after every action that
// read a password field.
void forget_text_edit_state();

// At the end of a frame: wipes the copy once no field holds it, and the
// characters typed in this frame.
void wipe_released_text_state();
// The text caret blinks only while the window has the keyboard focus: a
// caret that stands still lets an idle window's frames repeat exactly.
void set_caret_blinking(bool blinking);

}  // namespace zuna::desktop
