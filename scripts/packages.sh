# Shared by scripts/run and scripts/test: installs the Debian packages that are
# missing, when run as root; otherwise names them and stops.

missing_packages() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      printf '%s\n' "$p"
    fi
  done
}

apt_updated=0
ensure_packages() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages (run as root to install them):" $missing >&2
    exit 1
  fi
  if [ "$apt_updated" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    apt_updated=1
  fi
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

# What every Linux build needs (openssl decodes the extension key for its id).
BUILD_PACKAGES="cmake ninja-build g++ pkg-config libssl-dev openssl libgtest-dev libgmock-dev googletest libbenchmark-dev zlib1g-dev"
# The fuzzers: clang 19 is the first Debian clang whose concepts level lets
# libstdc++ 12 expose std::expected.
FUZZ_PACKAGES="clang-19 libclang-rt-19-dev"
# The desktop program (Dear ImGui on GLFW and OpenGL, its font, zenity for
# the already-running message, GTK 3 for the tray icon) and its GUI tests
# under Xvfb (trayer as the tray host; xclip reads a copied password back
# from the X clipboard; openbox is the window manager of the tray test).
DESKTOP_PACKAGES="libimgui-dev libglfw3-dev libgl-dev libx11-dev libgtk-3-dev fonts-dejavu-core zenity xvfb xauth xdotool xclip imagemagick trayer openbox"
# The extension end to end in a headful browser under openbox (scripts/browser-e2e).
BROWSER_PACKAGES="chromium openbox"
# The Windows cross-build and its tests and screenshots under wine on Xvfb;
# dpkg-dev unpacks the Debian source packages that this build compiles
# itself, fonts-dejavu-core gives the font compiled into the program.
WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 dpkg-dev fonts-dejavu-core xvfb xauth xdotool imagemagick"

# node and npm (Debian's nodejs and npm) for the extension's tests, each
# installed only when its command is missing: a node package from elsewhere
# may bring npm inside it and conflict with Debian's npm.
ensure_node() {
  local need=()
  command -v node >/dev/null 2>&1 || need+=(nodejs)
  command -v npm >/dev/null 2>&1 || need+=(npm)
  [ ${#need[@]} -eq 0 ] || ensure_packages "${need[@]}"
}

jobs_count() {
  nproc 2>/dev/null || echo 4
}
