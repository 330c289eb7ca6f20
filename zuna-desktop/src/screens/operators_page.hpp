#pragma once
// The operators page's body, below its header: the operator table, the card
// that adds an operator and the card that gives one a new password.

namespace zuna::desktop {

struct App;

void draw_operators_page(App& app);

}  // namespace zuna::desktop
