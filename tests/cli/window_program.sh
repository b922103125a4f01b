#!/usr/bin/env bash
# vornhelm and the window program beside it (libexec/vornhelm): vornhelm itself loads no SDL,
# so a headless run starts fast, and runs alone; without its window program, what needs a
# window says which file is missing and the rest still works; a script from a pipe with a
# .png snapshot runs whole in the window program.
# Usage: window_program.sh PATH/TO/vornhelm. Exit 0 passed, 1 failed, 77 skipped (a build
# without the window front end).
set -u

program=${1:?usage: window_program.sh PATH/TO/vornhelm}
[[ -x "$(dirname "$program")/libexec/vornhelm" ]] || {
    echo "SKIP: this build has no window front end"
    exit 77
}

work=$(mktemp -d "${TMPDIR:-/tmp}/vornhelm-window-program-XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# What the dynamic loader maps at every start: no SDL, nor anything SDL brings.
if ldd "$program" | grep -Eq 'libSDL2|libX11|libwayland|libpulse'; then
    fail "vornhelm loads the window front end's libraries at start: $(ldd "$program" | grep -E 'SDL|X11|wayland|pulse' | tr -d '\t' | tr '\n' ' ')"
fi

# vornhelm copied alone, without libexec/ beside it.
mkdir -p "$work/alone"
cp "$program" "$work/alone/vornhelm"
alone="$work/alone/vornhelm"
printf 'start\nframe\nexpect scene Splash\nsnapshot picture.txt\n' >"$work/terminal.scn"
printf 'start\nframe\nsnapshot picture.png\n' >"$work/window.scn"

out=$("$alone" run "$work/terminal.scn" 2>&1)
status=$?
[[ $status == 0 && "$out" == *"1 passed, 0 failed"* ]] || fail "a headless run without the window program: status $status: $out"
[[ -s "$work/picture.txt" ]] || fail "no terminal picture written"

missing="the window front end $work/alone/libexec/vornhelm cannot be started"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$alone" play --window --save "$work/save.sqlite3" 2>&1 </dev/null)
status=$?
[[ $status == 2 ]] || fail "play --window without the window program exited $status: $out"
[[ "$out" == *"cannot play in a window: $missing"* ]] || fail "play --window did not name the missing program: $out"
[[ ! -e "$work/save.sqlite3" ]] || fail "play --window made a save before giving up"

out=$("$alone" run "$work/window.scn" 2>&1)
status=$?
[[ $status == 2 ]] || fail "a .png snapshot without the window program exited $status: $out"
[[ "$out" == *"$missing"* ]] || fail "the run did not name the missing program: $out"
[[ ! -e "$work/picture.png" ]] || fail "a picture was written without the window program"

# With it: the .png snapshot is taken by the window program, same script, same command.
cp -r "$(dirname "$program")/libexec" "$work/alone/libexec"
out=$("$alone" run "$work/window.scn" 2>&1)
status=$?
[[ $status == 0 && -s "$work/picture.png" ]] || fail "a .png snapshot with the window program: status $status: $out"

# A script read from a pipe or /dev/stdin is read once: the window program gets its text and
# runs all of it, its pictures going in the current folder (or --pictures DIR).
printf 'start\nframe\nsnapshot piped.png\nexpect scene Nowhere\n' >"$work/piped.scn"
mkdir -p "$work/here" "$work/given"
for how in pipe stdin given; do
    rm -f "$work/here/piped.png" "$work/given/piped.png"
    case $how in
    pipe) out=$(cd "$work/here" && "$alone" run <(cat "$work/piped.scn") 2>&1) ;;
    stdin) out=$(cd "$work/here" && "$alone" run /dev/stdin <"$work/piped.scn" 2>&1) ;;
    given) out=$(cat "$work/piped.scn" | "$alone" run /dev/stdin --pictures "$work/given" 2>&1) ;;
    esac
    status=$?
    # The last line's check fails on purpose: a run that played nothing would exit 0.
    [[ $status == 1 && "$out" == *"0 passed, 1 failed"* ]] || fail "a script from a $how: status $status: $out"
    where="$work/here"
    [[ $how == given ]] && where="$work/given"
    [[ -s "$where/piped.png" ]] || fail "a script from a $how wrote no picture in $where: $out"
done

exit $failed
