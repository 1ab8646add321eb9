# Shared by scripts/test, scripts/demo and the other scripts: packages, build trees, Wine.
# Sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

SETUP_PACKAGES=(
  cmake ninja-build g++ zlib1g-dev libgtest-dev googletest libbenchmark-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  wine wine64 xvfb imagemagick fonts-liberation clang libclang-rt-14-dev debootstrap
  dpkg-dev zip unzip openssl osslsigncode
)

log() { printf '\033[1m== %s\033[0m\n' "$*" >&2; }

# Installs only what is missing, so a second run costs a dpkg query.
ensure_packages() {
  local missing=() p
  for p in "${SETUP_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

# The options of the Windows trees. scripts/test and scripts/release configure build/win32 the
# same way, so the setup.exe the tests run is the one that is released.
WIN64_OPTIONS=(-DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake")
WIN32_OPTIONS=(-DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-i686.cmake")

# build_tree NAME [cmake options...]; BUILD_TARGETS="a b" builds only those targets.
build_tree() {
  local name=$1; shift
  log "build/$name"
  cmake -S "$ROOT" -B "$ROOT/build/$name" -G Ninja "$@" >/dev/null
  # shellcheck disable=SC2086  # a list of target names
  cmake --build "$ROOT/build/$name" -j "$(nproc)" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
}

build_all() {
  build_tree native
  build_tree win64 "${WIN64_OPTIONS[@]}"
  build_tree win32 "${WIN32_OPTIONS[@]}"
}

XVFB_PID=""
WINE_TMP=""
# How Wine's programs are started: empty for the machine's 64-bit Wine; start_wine32 puts the
# 32-bit root's runner here (scripts/wine32), and wine_cmd/wineserver_cmd go through it.
WINE_RUN=()

wine_cmd() { "${WINE_RUN[@]}" wine "$@"; }
wineserver_cmd() { "${WINE_RUN[@]}" wineserver "$@"; }

# Starts Xvfb on a free display and a fresh Wine prefix; stop_wine undoes both.
start_wine() {
  local size=${1:-1024x768x24} d
  for d in $(seq 91 140); do
    [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ] || break
  done
  Xvfb ":$d" -screen 0 "$size" -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$d"
  WINE_TMP=$(mktemp -d /tmp/setup-wine.XXXXXX)
  export WINEPREFIX="$WINE_TMP/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  log "wine prefix $WINEPREFIX on $DISPLAY${WINE_RUN:+ (32-bit)}"
  init_prefix
}

# The same with the 32-bit Wine of scripts/wine32 (a win32 prefix). Run inside
# `scripts/wine32 --session` so that its programs share one session.
start_wine32() {
  WINE_RUN=("$ROOT/scripts/wine32")
  export WINEARCH=win32
  start_wine "$@"
}

# Makes the prefix WINEPREFIX ready for the wizard.
init_prefix() {
  wine_cmd wineboot -i >/dev/null 2>&1 || true
  # The wizard's captions ask for Times New Roman: map it to the Liberation face.
  wine_cmd reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /d 'Liberation Serif' /f >/dev/null 2>&1 || true
  wineserver_cmd -w 2>/dev/null || true
}

# No window manager under Xvfb: Wine draws the frames itself, so the wizard can be maximized.
wine_draws_frames() {
  wine_cmd reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
  wineserver_cmd -w 2>/dev/null || true
}

stop_wine() {
  if [ -n "$WINE_TMP" ]; then
    WINEPREFIX="$WINE_TMP/prefix" wineserver_cmd -k 2>/dev/null || true
    rm -rf "$WINE_TMP"
    WINE_TMP=""
  fi
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  fi
}

# The shipped 32-bit programs must be PE32 i386 and import Windows system DLLs only.
check_pe32() {
  local f=$1 ok=0 dll
  [ -f "$f" ] || { echo "missing: $f" >&2; return 1; }
  if ! i686-w64-mingw32-objdump -f "$f" | grep -q 'file format pei-i386'; then
    echo "$f: not a PE32 i386 file" >&2; return 1
  fi
  while read -r dll; do
    case "${dll,,}" in
      kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|shell32.dll|ole32.dll|oleaut32.dll|\
      comctl32.dll|comdlg32.dll|msvcrt.dll|ws2_32.dll|shlwapi.dll|uuid.dll|version.dll|\
      api-ms-win-*) ;;
      *) echo "$f imports a non-system DLL: $dll" >&2; ok=1 ;;
    esac
  done < <(i686-w64-mingw32-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p')
  [ $ok -eq 0 ] && echo "ok: $f is PE32 i386, system DLLs only"
  return $ok
}

# setup.exe travels on every medium: its size has a budget, checked like the imports.
# The installer alone fits 512 KB (510,464 bytes before the uninstaller, which the same file
# carries: about 62 KB more); the check holds the whole at 576 KB.
SETUP_SIZE_BUDGET=$((576 * 1024))

check_size() {
  local f=$1 budget=$2 size
  size=$(stat -c %s "$f")
  if [ "$size" -gt "$budget" ]; then
    echo "$f: $size bytes, over the budget of $budget" >&2
    return 1
  fi
  echo "ok: $f is $size bytes (budget $budget)"
}
