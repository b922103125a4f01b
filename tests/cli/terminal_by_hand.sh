#!/usr/bin/env bash
# What players do to `vornhelm play` and its terminal by hand, in a detached tmux pane: send
# it signals, give it a hostile keys.conf, open it in a huge window. Each case runs in a
# scratch folder with its own XDG folders.
# Usage: terminal_by_hand.sh PATH/TO/vornhelm CASE. Exit 0 passed, 1 failed, 77 skipped (no
# tmux).
set -u

program=${1:?usage: terminal_by_hand.sh PATH/TO/vornhelm CASE}
case_name=${2:?usage: terminal_by_hand.sh PATH/TO/vornhelm CASE}
command -v tmux >/dev/null 2>&1 || {
    echo "SKIP ($case_name): tmux is not installed"
    exit 77
}

work=$(mktemp -d "${TMPDIR:-/tmp}/vornhelm-terminal-XXXXXX")
socket="vornhelm-terminal-$$"
tmuxc() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    tmuxc kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
# Every wait is for its event; this bound only stops a hang.
hang=120

fail() {
    echo "FAIL ($case_name): $*"
    echo "---- screen ----"
    tmuxc capture-pane -p -t game 2>/dev/null | head -40
    echo "---- log ----"
    tail -20 "$work/state/vornhelm/vornhelm.log" 2>/dev/null
    exit 1
}

# `vornhelm play` on a fresh save in a pane of the given size; after it ends the pane's
# shell writes its exit status and the terminal's modes.
play_in_pane() {
    local width=${1:-100} height=${2:-30}
    tmuxc kill-session -t game >/dev/null 2>&1
    rm -f "$work/status" "$work/stty" "$work/save.sqlite3"*
    tmuxc new-session -d -s game -x "$width" -y "$height" \
        "'$program' play --save '$work/save.sqlite3' 2>'$work/after'; echo \$? > '$work/status'; stty -a > '$work/stty'; exec sleep 600"
}
screen() { tmuxc capture-pane -p -t game 2>/dev/null; }
wait_screen() {
    local deadline=$((SECONDS + hang))
    while ((SECONDS < deadline)); do
        screen | grep -Eq -- "$1" && return 0
        sleep 0.1
    done
    fail "waited for $2"
}
wait_end() {
    local deadline=$((SECONDS + hang))
    while ((SECONDS < deadline)); do
        [[ -s "$work/status" && -s "$work/stty" ]] && return 0
        sleep 0.1
    done
    fail "vornhelm play did not end after $1"
}
# Milliseconds on the monotonic-enough wall clock, for comparing two runs of this test.
now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }
# What the game does "at once" is measured against the same step done plainly on the same
# machine at the same moment, so a loaded machine slows both: it may take three times as
# long and three seconds more, never the time a hang or a slow loop takes.
about_as_quick() {
    local what=$1 took=$2 plain=$3
    ((took <= 3 * plain + 3000)) || fail "$what took $took ms where a plain one took $plain ms"
}
game_pid() { pgrep -P "$(tmuxc display -p -t game '#{pane_pid}')" -x vornhelm | head -1; }
# The terminal is the player's again: cooked, echoing, main screen, no mouse reporting.
expect_restored() {
    local what=$1
    [[ "$(tmuxc display -p -t game '#{alternate_on}')" == 0 ]] || fail "$what left the alternate screen on"
    [[ "$(tmuxc display -p -t game '#{mouse_any_flag}#{mouse_button_flag}#{mouse_standard_flag}')" == 000 ]] ||
        fail "$what left mouse reporting on"
    grep -qw -- '-icanon' "$work/stty" && fail "$what left the terminal in raw mode: $(cat "$work/stty")"
    grep -qw -- '-echo' "$work/stty" && fail "$what left echo off"
    return 0
}

case "$case_name" in

# Every signal that ends the game gives the terminal back first.
signals)
    for signal in TERM QUIT PIPE USR1 USR2 ALRM VTALRM PROF RTMIN; do
        play_in_pane
        wait_screen 'Accept|Play' "the game on the screen"
        pid=$(game_pid)
        [[ -n "$pid" ]] || fail "no vornhelm process in the pane"
        kill -s "$signal" "$pid"
        wait_end "SIG$signal"
        expect_restored "SIG$signal"
    done
    ;;

# A hostile keys.conf: too large, thousands of mistakes, one action with thousands of keys, a
# link to an endless device, a pipe. The game shows its first screen at once with a short
# report, the defaults in force, and writes a few log lines, not one a mistake.
hostile_keys)
    keys="$work/config/vornhelm/keys.conf"
    # The first screen with no keys.conf, to measure the others against.
    started=$(now_ms)
    play_in_pane
    wait_screen 'Accept|Play' "the first screen with no keys.conf"
    plain=$(($(now_ms) - started))
    tmuxc send-keys -t game C-c
    wait_end "Ctrl-C (no keys.conf)"
    mkdir -p "$(dirname "$keys")"
    for kind in large mistakes many_keys endless pipe; do
        rm -f "$keys"
        case $kind in
        large) { printf 'fire = '; yes 'a, ' | head -n 360000 | tr -d '\n'; echo a; } >"$keys" ;;
        mistakes) for i in $(seq 3000); do echo "jump$i = x"; done >"$keys" ;;
        many_keys) echo "fire = $(echo {a..z} | sed 's/ /, /g')" >"$keys" ;;
        endless) ln -s /dev/zero "$keys" ;;
        pipe) mkfifo "$keys" ;;
        esac
        rm -f "$work/state/vornhelm/vornhelm.log"
        started=$(now_ms)
        play_in_pane
        wait_screen 'Key bindings' "the key bindings report ($kind)"
        about_as_quick "the first screen ($kind)" $(($(now_ms) - started)) "$plain"
        lines=$(grep -c 'KEYS: ' "$work/state/vornhelm/vornhelm.log")
        ((lines >= 1 && lines <= 6)) || fail "$lines log lines for a keys.conf that is $kind"
        case $kind in
        large) want='is larger than 64 KB' ;;
        mistakes) want='and 2995 more problems in keys.conf' ;;
        many_keys) want='at most 8 keys for fire' ;;
        endless | pipe) want='it is not a regular file' ;;
        esac
        grep -q "KEYS: .*$want" "$work/state/vornhelm/vornhelm.log" || fail "the log lacks '$want' ($kind)"
        tmuxc send-keys -t game C-c
        wait_end "Ctrl-C ($kind)"
    done
    ;;

# A huge window: the game draws its top-left part, says the window is too large, stays small
# in memory and quick to quit; made smaller, it uses the whole window again.
huge_window)
    # SIGTERM in a window of the usual size, to measure the huge one against.
    play_in_pane
    wait_screen 'Accept' "the game in a window of the usual size"
    started=$(now_ms)
    kill -TERM "$(game_pid)"
    wait_end "SIGTERM in a window of the usual size"
    plain=$(($(now_ms) - started))
    play_in_pane 4000 2000
    wait_screen 'more than the game draws' "the word that the window is too large"
    screen | grep -q 'This window is 4000 x 2000' || fail "the size of the window is not given"
    screen | grep -Eq 'Accept' || fail "the game is not drawn in the part it uses"
    pid=$(game_pid)
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
    ((rss < 400000)) || fail "the game holds $rss kB in a huge window"
    tmuxc resize-window -t game -x 100 -y 30
    deadline=$((SECONDS + hang))
    while ((SECONDS < deadline)) && screen | grep -q 'more than the game draws'; do sleep 0.1; done
    screen | grep -q 'more than the game draws' && fail "the word stays after the window was made smaller"
    wait_screen 'Accept' "the game in the whole window again"
    tmuxc resize-window -t game -x 5000 -y 3000
    wait_screen 'This window is 5000 x 3000' "the word after the window grew again"
    started=$(now_ms)
    kill -TERM "$pid"
    wait_end "SIGTERM in a huge window"
    about_as_quick "SIGTERM in a huge window" $(($(now_ms) - started)) "$plain"
    expect_restored "SIGTERM in a huge window"
    ;;

*)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "PASS ($case_name)"
exit 0
