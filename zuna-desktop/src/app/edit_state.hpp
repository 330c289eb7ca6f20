#pragma once
// The toolkit keeps its own copy of the text field being edited. An action
// that lets a field's text go, a password above all, makes it forget that
// copy too.

namespace zuna::desktop {

struct App;

// Nothing without a toolkit (the actions' tests).
void forget_edit_state(App& app);

}  // namespace zuna::desktop
