#pragma once
// Every audit event of the program goes through here.

#include <string_view>

namespace zuna::desktop {

struct App;

// Records the event with the signed-in operator as actor and rewrites the
// file; a failed write shows on the error line and the event stays in
// memory.
void append_audit(App& app, std::string_view action, std::string_view target);

}  // namespace zuna::desktop
