#!/usr/bin/env bash
# What the Windows shell sees of zarvel.exe: it imports only libraries that
# every Windows has, carries an icon, version information and a manifest,
# runs in the GUI subsystem, and holds no debug information (that lies in
# zarvel.exe.debug beside it, named by its debug link).
# Usage: windows_executable_test.sh OBJDUMP ZARVEL_EXE
set -euo pipefail
objdump=$1
exe=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

headers=$("$objdump" -p "$exe")

# Every library named in the import table, in lower case, must be one that
# each Windows 10 and 11 carries in its system folder; the compiler's own
# runtime (libstdc++, libgcc, winpthread) is linked in.
system_dlls=(advapi32.dll bcrypt.dll comctl32.dll comdlg32.dll crypt32.dll d3d11.dll d3dcompiler_47.dll dwmapi.dll
             dxgi.dll gdi32.dll imm32.dll iphlpapi.dll kernel32.dll msvcrt.dll ncrypt.dll ole32.dll oleaut32.dll
             shcore.dll shell32.dll shlwapi.dll user32.dll userenv.dll uxtheme.dll version.dll winmm.dll ws2_32.dll)
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)
[ -n "$imports" ] || fail "no import table"
for dll in $imports; do
  [[ " ${system_dlls[*]} " == *" $dll "* ]] || fail "imports $dll, which is not part of Windows"
done
grep -qx "d3d11.dll" <<<"$imports" || fail "does not draw with Direct3D 11"
if grep -qx "opengl32.dll" <<<"$imports"; then fail "still imports opengl32.dll"; fi

grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$headers" || fail "not in the Windows GUI subsystem"

# The resource directory's types, its entries of the first level: icons
# (3), icon group (14), version (16), manifest (24).
types=$(sed -n '/Resource Directory section/,$p' <<<"$headers" |
  sed -n -E 's/^[0-9a-f]{3}   Entry: ID: 0x([0-9a-f]+),.*/\1/p')
for type in 3 14 16 24; do
  grep -qx "$(printf '%06x' "$type")" <<<"$types" || fail "no resource of type $type"
done

sections=$("$objdump" -h "$exe")
if grep -q '\.debug_' <<<"$sections"; then fail "carries debug sections"; fi
grep -q '\.gnu_debuglink' <<<"$sections" || fail "no debug link"
[ -s "$exe.debug" ] || fail "no $exe.debug"

echo "zarvel.exe: $(stat -c %s "$exe") bytes, debug information $(stat -c %s "$exe.debug") bytes"
echo "imports: $(tr '\n' ' ' <<<"$imports")"
