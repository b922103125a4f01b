#!/usr/bin/env bash
# Every scenario script run twice, by the native `vornhelm` and by the browser build's
# under node: the two must print the same (standard output and standard error) and end
# with the same exit status, script by script.
#
#   tests/web/scenarios_match.sh NATIVE_PROGRAM WEB_PROGRAM.js SCRIPT_FOLDER
#
# JOBS=N runs N scripts at a time (default: the cores this process may use). A run that
# hangs is ended after 5 minutes (status 124), which then differs from the other side.
set -euo pipefail

if [[ $# -ne 3 ]]; then
    echo "usage: $0 NATIVE_PROGRAM WEB_PROGRAM.js SCRIPT_FOLDER" >&2
    exit 2
fi
native="$1"
web="$2"
folder="$3"
for program in "$native" "$web"; do
    if [[ ! -f "$program" ]]; then
        echo "scenarios_match: $program is missing; build it first (make build, make web)" >&2
        exit 2
    fi
done
scripts=("$folder"/*.scn)
if [[ ! -f "${scripts[0]}" ]]; then
    echo "scenarios_match: no scenario scripts in $folder" >&2
    exit 2
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# One script: both programs, then the three things compared. Prints one line when they differ.
compare() {
    local script="$1" native="$2" web="$3" out="$4"
    local name
    name="$(basename "$script" .scn)"
    local status
    for side in native web; do
        status=0
        if [[ "$side" == "native" ]]; then
            timeout 300 "$native" run "$script" >"$out/$name.native.out" 2>"$out/$name.native.err" </dev/null || status=$?
        else
            timeout 300 node --no-experimental-fetch "$web" run "$script" >"$out/$name.web.out" 2>"$out/$name.web.err" \
                </dev/null || status=$?
        fi
        echo "$status" >"$out/$name.$side.status"
    done
    local what
    for what in status out err; do
        if ! cmp -s "$out/$name.native.$what" "$out/$name.web.$what"; then
            echo "$name: the $what differs" >"$out/$name.differs"
            diff "$out/$name.native.$what" "$out/$name.web.$what" | head -20 >>"$out/$name.differs" || true
        fi
    done
}
export -f compare

jobs="${JOBS:-$(nproc)}"
printf '%s\n' "${scripts[@]}" | xargs -P "$jobs" -I{} bash -c 'compare "$@"' _ {} "$native" "$web" "$out"

differing=("$out"/*.differs)
if [[ -f "${differing[0]}" ]]; then
    cat "${differing[@]}"
    echo "scenarios_match: ${#differing[@]} of ${#scripts[@]} scripts differ between native and web" >&2
    exit 1
fi
# Every script must have run on both sides (a script xargs skipped would pass unseen).
ran=("$out"/*.web.status)
if [[ ${#ran[@]} -ne ${#scripts[@]} ]]; then
    echo "scenarios_match: only ${#ran[@]} of ${#scripts[@]} scripts ran" >&2
    exit 1
fi
echo "scenarios_match: all ${#scripts[@]} scripts give the same output and exit status natively and under node"
