#!/usr/bin/env bash
# scripts/check-layers on a copy of the tree: the tree as it is passes, and
# each planted include against the floors' order is refused with its place.
# Usage: check_layers_test.sh REPOSITORY
set -euo pipefail
repository=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fresh_copy() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/zuna-desktop"
  cp -R "$repository/zuna-desktop/src" "$work/tree/zuna-desktop/"
}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

fresh_copy
"$repository/scripts/check-layers" "$work/tree" >/dev/null || fail "the tree as it is was refused"

# file under src/ | the planted line | the verdict: ok, or the refusal shown
cases='
files/vault_copy.cpp|#include "app/app.hpp"|files/vault_copy.cpp:1: files/ may not include app/app.hpp
app/app.hpp|#include <imgui.h>|app/app.hpp:1: app/ may not include imgui.h
app/forms.hpp|#include "ui/widgets.hpp"|app/forms.hpp:1: app/ may not include ui/widgets.hpp
bridge/planted.hpp|#include "app/app.hpp"|bridge/planted.hpp:1: bridge/ may not include app/app.hpp
app/app.cpp|#include "bridge/listener.hpp"|app/app.cpp:1: app/ may not include bridge/listener.hpp
app/app.cpp|#include "bridge/request_channel.hpp"|ok
app/app.cpp|#include "bridge/bridge_start.hpp"|ok
app/app.cpp|#include "bridge/connection_handler.hpp"|app/app.cpp:1: app/ may not include bridge/connection_handler.hpp
app/app.cpp|#include "zuna/import/xlsx.hpp"|ok
files/path_text.cpp|#include "zuna/import/xlsx.hpp"|files/path_text.cpp:1: files/ may not include zuna/import/xlsx.hpp
ui/widgets.hpp|#include "files/appearance_prefs.hpp"|ui/widgets.hpp:1: ui/ may not include files/appearance_prefs.hpp
platform/environment.hpp|  #  include "files/path_text.hpp"|platform/environment.hpp:1: platform/ may not include files/path_text.hpp
screens/side_panel.cpp|#include <imgui_impl_glfw.h>|screens/side_panel.cpp:1: screens/ may not include imgui_impl_glfw.h
screens/side_panel.cpp|#include "shell/frame.hpp"|screens/side_panel.cpp:1: screens/ may not include shell/frame.hpp
'
while IFS='|' read -r file planted verdict; do
  [ -n "$file" ] || continue
  fresh_copy
  target=$work/tree/zuna-desktop/src/$file
  mkdir -p "$(dirname "$target")"
  { echo "$planted"; [ -e "$target" ] && cat "$target"; } >"$work/planted"
  mv "$work/planted" "$target"
  status=0
  output=$("$repository/scripts/check-layers" "$work/tree" 2>&1) || status=$?
  if [ "$verdict" = ok ]; then
    [ "$status" -eq 0 ] || fail "$file: '$planted' was refused: $output"
  elif [ "$status" -ne 1 ]; then
    fail "$file: '$planted' passed (status $status)"
  elif [[ $output != *"zuna-desktop/src/$verdict"* ]]; then
    fail "$file: '$planted' was refused without naming its place: $output"
  fi
done <<<"$cases"

[ "$failures" -eq 0 ] || exit 1
echo "check-layers: every planted include was judged as expected"
