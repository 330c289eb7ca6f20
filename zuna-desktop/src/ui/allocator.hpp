#pragma once
// The toolkit's memory is zeroed before it is freed: its text buffers hold
// what was typed into password fields, and they move when they grow.

namespace zuna::desktop {

// Before the first toolkit context is created; later calls change nothing.
void install_wiping_allocator();

}  // namespace zuna::desktop
