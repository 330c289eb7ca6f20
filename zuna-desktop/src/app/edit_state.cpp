/*
 * Runs the toolkit's forget callback if one is set.
 */
#include "app/edit_state.hpp"

#include "app/app.hpp"

namespace zuna::desktop {

void forget_edit_state(App& app) {
  if (app.services.forget_text_edit_state) app.services.forget_text_edit_state();
}

}  // namespace zuna::desktop
