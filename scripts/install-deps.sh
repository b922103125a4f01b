#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and playing Vornhelm need.
# Quiet and quick when everything is already there, so every make target can call it.
#
#   scripts/install-deps.sh          install what is missing
#   scripts/install-deps.sh --list   print the package list, one a line
#   scripts/install-deps.sh --web    also what the browser build needs, then its libraries
#                                    (scripts/web-deps.sh: built once into a cache)
#
# VORNHELM_SKIP_DEPS=1 skips the whole step (for machines managed by other means).
set -euo pipefail

# The one list of what the project needs from the system.
packages=(
    g++ make cmake pkg-config            # compiler and build
    libsqlite3-dev sqlite3               # the save store, and a shell to look into a save
    libglm-dev nlohmann-json3-dev libcli11-dev libncurses-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    tmux                                 # end-to-end tests drive the terminal game through it
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core   # the window front end
    xvfb xauth                           # a real display for looking at the window here
    clang libclang-rt-14-dev             # the fuzzers (libFuzzer comes with the runtime package)
    clang-format clang-tidy              # make format, make tidy
    lld                                  # the debug and sanitizer builds link with it: several times faster
    valgrind                             # instruction counts per frame (scripts/perf-check.sh)
    gnuplot-nox                          # the pictures of `vornhelm sim`
)

# The browser build (make web) and its tests in a real browser; not in the default set.
web_packages=(
    emscripten                           # the compiler to WebAssembly
    dpkg-dev tcl                         # the libraries' Debian sources, unpacked and built
    fonttools                            # the page's fonts cut down to what the game draws
    chromium                             # the page's tests in a headless browser
)

web=0
list=0
for arg in "$@"; do
    case "$arg" in
    --web) web=1 ;;
    --list) list=1 ;;
    *)
        echo "install-deps: unknown option $arg (known: --list, --web)" >&2
        exit 2
        ;;
    esac
done
if [[ "$web" == "1" ]]; then
    packages+=("${web_packages[@]}")
fi

if [[ "$list" == "1" ]]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

if [[ "${VORNHELM_SKIP_DEPS:-0}" == "1" ]]; then
    exit 0
fi

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "install-deps: this is not a Debian system (no dpkg-query/apt-get)." >&2
    echo "install-deps: install the equivalents of these packages by hand, then build again:" >&2
    printf '    %s\n' "${packages[@]}" >&2
    exit 0
fi

missing=()
for pkg in "${packages[@]}"; do
    status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$pkg")
    fi
done

web_libraries() {
    if [[ "$web" == "1" ]]; then
        "$(dirname "$0")/web-deps.sh"
    fi
}

if [[ ${#missing[@]} -eq 0 ]]; then
    web_libraries
    exit 0
fi

if [[ "$(id -u)" -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "install-deps: these packages are missing: ${missing[*]}" >&2
    echo "install-deps: installing them needs root, and sudo is not available." >&2
    echo "install-deps: as root, run: apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
web_libraries
