#!/usr/bin/env bash
# Builds the C libraries the browser build links (SDL2, freetype, SDL2_ttf, SDL2_image and
# the SQLite amalgamation) for WebAssembly, from Debian's own source packages, into a cache
# outside the repository. Once: a later call with the cache in place only prints its path.
#
#   scripts/web-deps.sh            build what is missing (a few minutes, once)
#   scripts/web-deps.sh --prefix   print the folder the web build reads them from
#
# The sources come from the archive this machine's apt already uses: an apt configuration
# of our own (under the cache) adds the matching deb-src entries, so the system's sources
# and package lists stay as they are. VORNHELM_WEB_DEPS=DIR puts the cache elsewhere.
set -euo pipefail

cache="${VORNHELM_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/vornhelm/web-deps}"
prefix="$cache/prefix"
# Bumped whenever what is built here changes, so an old cache is built again.
recipe=1
stamp="$prefix/.built-$recipe"

if [[ "${1:-}" == "--prefix" ]]; then
    echo "$prefix"
    exit 0
fi
if [[ -f "$stamp" ]]; then
    exit 0
fi

for tool in emcmake emcc dpkg-source tclsh; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "web-deps: $tool is missing; run scripts/install-deps.sh --web first" >&2
        exit 1
    fi
done

# Debian's emcc needs Debian's JavaScript modules (acorn), not those of another node.
export NODE_PATH=/usr/share/nodejs
jobs="${JOBS:-$(nproc)}"
echo "web-deps: building the browser build's libraries into $cache (once)"

# [SECTION] Sources from Debian's archive

aptdir="$cache/apt"
mkdir -p "$aptdir/lists/partial" "$aptdir/archives/partial" "$aptdir/sources.list.d" "$cache/src"

# Every enabled Debian entry of the machine's sources, as a deb-src entry.
write_sources() {
    local out="$aptdir/sources.list.d/debian-src.sources"
    : >"$out"
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$file" ]] || continue
        # One stanza per blank-line-separated block; keep those that name a Debian archive.
        awk -v RS= -v ORS='\n\n' '/URIs:[^\n]*debian/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
            "$file" >>"$out"
    done
    local list="$aptdir/sources.list"
    : >"$list"
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f "$file" ]] || continue
        grep -E '^deb[[:space:]].*debian' "$file" | sed -E 's/^deb[[:space:]]/deb-src /' >>"$list" || true
    done
    if ! grep -q . "$out" "$list"; then
        echo "web-deps: no Debian archive found in /etc/apt/sources.list*; add one, then run again" >&2
        exit 1
    fi
}
write_sources

cat >"$aptdir/apt.conf" <<EOF
Dir::Etc::SourceList "$aptdir/sources.list";
Dir::Etc::SourceParts "$aptdir/sources.list.d";
Dir::State::Lists "$aptdir/lists";
Dir::Cache::Archives "$aptdir/archives";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
APT::Get::Only-Source "true";
APT::Sandbox::User "root";
EOF
export APT_CONFIG="$aptdir/apt.conf"

packages=(libsdl2 freetype libsdl2-ttf libsdl2-image sqlite3)
cd "$cache/src"
if ! compgen -G "libsdl2-image-*/" >/dev/null || ! compgen -G "sqlite3-*/" >/dev/null; then
    apt-get update -qq
    for pkg in "${packages[@]}"; do
        rm -rf "${pkg:?}"-[0-9]*/
        apt-get source -qq "$pkg" 2>&1 | grep -v -E '^(dpkg-source: info|W: Download is performed unsandboxed)' || true
    done
fi

source_of() {
    local dirs=("$cache/src/$1"-[0-9]*/)
    [[ -d "${dirs[0]}" ]] || {
        echo "web-deps: the source of $1 did not arrive" >&2
        exit 1
    }
    echo "${dirs[0]%/}"
}

# [SECTION] The libraries

build="$cache/build"
rm -rf "$build" "$prefix"
mkdir -p "$build" "$prefix"

cmake_build() {
    local name="$1" src="$2"
    shift 2
    echo "web-deps: $name"
    emcmake cmake -S "$src" -B "$build/$name" -G "Unix Makefiles" -Wno-dev \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        "$@" >"$build/$name.log" 2>&1 || {
        tail -30 "$build/$name.log" >&2
        exit 1
    }
    if ! cmake --build "$build/$name" -j"$jobs" >>"$build/$name.log" 2>&1 ||
        ! cmake --install "$build/$name" >>"$build/$name.log" 2>&1; then
        tail -30 "$build/$name.log" >&2
        exit 1
    fi
}

cmake_build sdl2 "$(source_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_build freetype "$(source_of freetype)" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_build sdl2_ttf "$(source_of libsdl2-ttf)" -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF
# PNG through stb: no libpng or zlib to build.
cmake_build sdl2_image "$(source_of libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF

# The amalgamation: one sqlite3.c made by the source package's own build (it needs tcl).
echo "web-deps: sqlite3"
sqlite="$build/sqlite3"
mkdir -p "$sqlite"
(cd "$sqlite" && "$(source_of sqlite3)/configure" >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) || {
    tail -30 "$sqlite"/*.log >&2
    exit 1
}
mkdir -p "$prefix/include" "$prefix/lib"
cp "$sqlite/sqlite3.h" "$sqlite/sqlite3ext.h" "$prefix/include/"
# One thread in a page, and no shared libraries to load.
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$sqlite/sqlite3.c" -o "$sqlite/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$sqlite/sqlite3.o"

# The unpacked sources (a few hundred MB) are not needed again.
rm -rf "$build" "$cache/src"
touch "$stamp"
echo "web-deps: done ($prefix)"
