#!/usr/bin/env bash
# End-to-end: `vornhelm play` in a real terminal (a detached tmux pane, 100 x 30) with a
# fresh save. Reads the screen with capture-pane and checks text, never timing: every
# wait is "until this text shows", with a deadline. The screens are found by what they
# say, so the test follows the game's scenes as they grow:
#   - the consent panel, if there is one, is accepted;
#   - a name field, if one comes up, gets a name, which must be there after a restart;
#   - the terminal shrunk to 60 x 20 shows the size message, and the screen comes back;
#   - the game is quit as a player would (Escape, then the "Yes" of a quit dialog, if the
#     game has one; else Ctrl-C), exits 0 and gives the terminal back;
#   - the second run ends with Ctrl-C, which also quits in order.
# Usage: play_tmux.sh PATH/TO/vornhelm. Exit 0 passed, 1 failed, 77 skipped (no tmux).
set -u

program=${1:?usage: play_tmux.sh PATH/TO/vornhelm}
if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIP: tmux is not installed; the end-to-end play test needs it"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vornhelm-play-XXXXXX")
socket="vornhelm-test-$$"
session=play
tmuxc() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    tmuxc kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    echo "---- screen ----"
    screen
    echo "---- log ----"
    cat "$work/state/vornhelm/vornhelm.log" 2>/dev/null | tail -20
    exit 1
}

screen() { tmuxc capture-pane -p -t "$session" 2>/dev/null; }

# Waits until the screen matches the extended regular expression.
wait_for() {
    local pattern=$1 what=${2:-$1} deadline=$((SECONDS + ${3:-20}))
    while ((SECONDS < deadline)); do
        screen | grep -Eq -- "$pattern" && return 0
        sleep 0.1
    done
    fail "waited for $what"
}

shows() { screen | grep -Eq -- "$1"; }

# Moves the focus with Tab until the focused widget (drawn "> ... <") says LABEL.
focus_on() {
    local label=$1
    for _ in $(seq 1 40); do
        screen | grep -Eq -- ">[^<>]*${label}[^<>]*<" && return 0
        tmuxc send-keys -t "$session" Tab
        sleep 0.05
    done
    fail "no widget called '$label' took the focus"
}

start() {
    rm -f "$work/status"
    tmuxc new-session -d -s "$session" -x 100 -y 30 \
        "env XDG_STATE_HOME='$work/state' XDG_CONFIG_HOME='$work/config' '$program' play --save '$work/save.sqlite3';
         echo \$? > '$work/status'; exec sleep 600"
}

wait_exit() {
    local deadline=$((SECONDS + 15))
    while ((SECONDS < deadline)); do
        if [[ -s "$work/status" ]]; then
            local status
            status=$(cat "$work/status")
            [[ "$status" == 0 ]] || fail "vornhelm play exited with status $status"
            [[ "$(tmuxc display -p -t "$session" '#{alternate_on}')" == 0 ]] ||
                fail "the terminal was left on the alternate screen"
            tmuxc kill-session -t "$session"
            return 0
        fi
        sleep 0.1
    done
    fail "vornhelm play did not quit"
}

# The main screen: whatever the menu shows, it has a Play button.
wait_main() { wait_for '\[ *Play *\]|> *Play *<' "the main screen's Play button" 30; }

# ---- First run: a new player -------------------------------------------------------
start
wait_for '.' "anything on the screen"
if shows '[Pp]rivacy'; then
    wait_for 'Accept' "the consent panel's Accept button"
    focus_on Accept
    tmuxc send-keys -t "$session" Enter
fi

name=""
deadline=$((SECONDS + 30))
while ((SECONDS < deadline)); do
    if shows 'Name: \['; then
        name="Tester"
        focus_on 'Name:'
        tmuxc send-keys -t "$session" Enter
        tmuxc send-keys -t "$session" -l "$name"
        tmuxc send-keys -t "$session" Enter
        wait_for "Name: \\[$name" "the typed name in its field"
        focus_on Save
        tmuxc send-keys -t "$session" Enter
        break
    fi
    shows '\[ *Play *\]|> *Play *<' && break
    sleep 0.1
done
wait_main

# The help overlay opens and closes.
tmuxc send-keys -t "$session" '?'
wait_for 'Controls' "the help overlay"
tmuxc send-keys -t "$session" Escape
deadline=$((SECONDS + 10))
while shows 'Controls' && ((SECONDS < deadline)); do sleep 0.1; done
shows 'Controls' && fail "the help overlay did not close"

# Too small, then back.
tmuxc resize-window -t "$session" -x 60 -y 20
wait_for '60 x 20' "the size message with the current size"
shows '80 x 24' || fail "the size message does not give the size needed"
tmuxc resize-window -t "$session" -x 100 -y 30
wait_main

# Quit as a player: the back key, then the quit dialog's Yes if the game asks.
tmuxc send-keys -t "$session" Escape
deadline=$((SECONDS + 5))
asked=no
while ((SECONDS < deadline)); do
    if shows '\[ *Yes *\]|> *Yes *<'; then asked=yes; break; fi
    sleep 0.1
done
if [[ $asked == yes ]]; then
    focus_on Yes
    tmuxc send-keys -t "$session" Enter
else
    tmuxc send-keys -t "$session" C-c
fi
wait_exit
[[ -s "$work/save.sqlite3" ]] || fail "no save was written"
grep -q 'PLAY: end' "$work/state/vornhelm/vornhelm.log" || fail "the log has no end of the run"

# ---- Second run: the same save -----------------------------------------------------
start
wait_for '.' "the first frame"
shows '[Pp]rivacy' && fail "the consent was asked again"
wait_main
if [[ -n $name ]]; then
    wait_for "$name" "the name typed in the first run"
fi
tmuxc send-keys -t "$session" C-c
wait_exit

echo "PASS: played, resized and quit twice (name: ${name:-none asked}, quit dialog: $asked)"
exit 0
