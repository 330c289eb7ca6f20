#pragma once
// The lock card shown while nobody is signed in: the unlock form, the
// recovery of the previous vault file and the first-use form, the set-up
// from a backup file, and the way out of the program.

#include <string_view>

#include "screens/program_version.hpp"

namespace zuna::desktop {

struct App;

inline constexpr std::string_view kLockCardVersionText = "sürüm " ZARVEL_VERSION;

// Where the card goes in a central area of `width` × `height` points.
struct LockCardPlacement {
  float card_height;     // nominal, or as drawn when that is higher
  bool compact;          // explanatory texts hidden so that the forms fit
  float column_width;    // min(width, 340)
  float content_width;   // max(column − 48, 240)
  float content_height;  // max(nominal − 48, 300)
  float space_above;     // 8 when compact, else max((height − card height) / 2, 32), to 1/32
  float space_left;      // max((width − column) / 2, 0)
};

// `drawn_height` is the card's height in the frame before, in points: a card
// that grew past its nominal height (the set-up from a backup below the
// unlock form) is centred by its real height, so that its foot stays in
// view while the page is high enough for it.
LockCardPlacement lock_card_placement(float width, float height, bool vault_file_exists, bool bak_file_exists,
                                      float drawn_height = 0.0f);

// The card at the cursor, placed as `placement` says.
void lock_card_column(App& app, const LockCardPlacement& placement);

// The card's content.
void lock_screen_ui(App& app, bool compact);

}  // namespace zuna::desktop
