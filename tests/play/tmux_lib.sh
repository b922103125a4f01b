# The eyes and hands the tmux play tests share, sourced by each of them. They read the
# caller's globals at call time: socket (its own tmux server), session (the pane's
# session), and the caller's own fail(), which says what went wrong in that test's way.
# Every wait is for its event; `hang` (seconds) only stops one that never comes, and is
# far beyond what a sanitizer build on a loaded machine needs.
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
hang=120

tmuxc() { tmux -L "$socket" -f /dev/null "$@"; }
screen() { tmuxc capture-pane -p -t "$session" 2>/dev/null; }
shows() { screen | grep -Eq -- "$1"; }
send() { tmuxc send-keys -t "$session" "$@"; }

# Closes a full-screen ad if one is up. One Escape at a time, and the next only once the
# ad is gone (another may follow it): a second Escape reaching the game would be its
# back key.
ad_up() { shows 'Advertisement|Rewarded video'; }
close_ads() {
    local tries=0 deadline
    while ad_up && ((tries++ < 3)); do
        send Escape
        deadline=$((SECONDS + hang))
        while ad_up && ((SECONDS < deadline)); do sleep 0.1; done
    done
}

# Until the command succeeds, closing ads meanwhile; else fails saying what was awaited.
wait_until() {
    local what=$1 deadline=$((SECONDS + hang))
    shift
    while ((SECONDS < deadline)); do
        close_ads
        "$@" && return 0
        sleep 0.1
    done
    fail "waited for $what"
}

# Until the screen matches the extended regular expression.
wait_for() { wait_until "${2:-$1}" shows "$1"; }

# Until the pattern no longer shows.
wait_gone() { wait_until "${2:-$1} to go" not_shown "$1"; }
not_shown() { ! shows "$1"; }

# Where the focused widget's marks ("> ... <") are on the screen, so that a move between
# two widgets of the same words shows.
focus_marks() { screen | grep -boE -- '>[^<>]*<'; }
focus_moved_from() { [[ "$(focus_marks)" != "$1" ]]; }

# Moves the focus with Tab until the focused widget says LABEL. After each Tab, the next
# only once the focus has moved, so a slow frame cannot make the keys overtake it.
focus_on() {
    local label=$1 now
    for _ in $(seq 1 80); do
        close_ads
        now=$(screen)
        grep -Eq -- ">[^<>]*${label}[^<>]*<" <<<"$now" && return 0
        now=$(grep -boE -- '>[^<>]*<' <<<"$now")
        send Tab
        wait_until "the focus to move on Tab (looking for '$label')" focus_moved_from "$now"
    done
    fail "no widget called '$label' took the focus"
}
press() {
    focus_on "$1"
    send Enter
    sleep 0.3
}
