# The eyes and hands the tmux play tests share, sourced by each of them. They read the
# caller's globals at call time: socket (its own tmux server), session (the pane's
# session), wait_default and gone_default (seconds, 30 and 15 unless set), and the
# caller's own fail(), which says what went wrong in that test's way.
# shellcheck shell=bash

# The start of a test: skipped (exit 77, saying why) when a program it needs is missing.
need() {
    command -v "$1" >/dev/null 2>&1 && return 0
    echo "SKIP: $1 is not installed; $2"
    exit 77
}
# A test of one pane: a fresh folder ($work), a tmux server of its own ($socket) with its
# session ($session, named NAME), both gone when the test ends.
one_pane_test() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/vornhelm-$1-XXXXXX")
    socket="vornhelm-$1-$$"
    session=$1
    trap 'tmuxc kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
}

tmuxc() { tmux -L "$socket" -f /dev/null "$@"; }
screen() { tmuxc capture-pane -p -t "$session" 2>/dev/null; }
shows() { screen | grep -Eq -- "$1"; }
send() { tmuxc send-keys -t "$session" "$@"; }

# Closes a full-screen ad if one is up. One Escape at a time, and the next only once the
# screen has had time to show the ad gone: a second Escape reaching the game would be
# its back key.
ad_up() { shows 'Advertisement|Rewarded video'; }
close_ads() {
    local tries=0 deadline
    while ad_up && ((tries++ < 3)); do
        send Escape
        deadline=$((SECONDS + 3))
        while ad_up && ((SECONDS < deadline)); do sleep 0.1; done
    done
}

# Waits until the screen matches the extended regular expression, closing ads meanwhile.
wait_for() {
    local pattern=$1 what=${2:-$1} deadline=$((SECONDS + ${3:-${wait_default:-30}}))
    while ((SECONDS < deadline)); do
        close_ads
        screen | grep -Eq -- "$pattern" && return 0
        sleep 0.1
    done
    fail "waited for $what"
}

# Until the pattern no longer shows.
wait_gone() {
    local pattern=$1 what=${2:-$1} deadline=$((SECONDS + ${3:-${gone_default:-15}}))
    while ((SECONDS < deadline)); do
        close_ads
        shows "$pattern" || return 0
        sleep 0.1
    done
    fail "waited for $what to go"
}

# Moves the focus with Tab until the focused widget (drawn "> ... <") says LABEL.
focus_on() {
    local label=$1
    for _ in $(seq 1 80); do
        close_ads
        screen | grep -Eq -- ">[^<>]*${label}[^<>]*<" && return 0
        send Tab
        sleep 0.05
    done
    fail "no widget called '$label' took the focus"
}
press() {
    focus_on "$1"
    send Enter
    sleep 0.3
}
