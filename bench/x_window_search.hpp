#pragma once
// For the benchmarks that watch a program's window under X: the window of
// a title, searched through the whole tree of windows. Linux only.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

namespace zarvel_bench {

inline Window find_window(::Display* x, Window parent, const std::string& title) {
  Window root = 0, parent_of = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(x, parent, &root, &parent_of, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(x, children[i], &name) && name != nullptr) {
      if (title == name) found = children[i];
      XFree(name);
    }
    if (found == 0) found = find_window(x, children[i], title);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace zarvel_bench
