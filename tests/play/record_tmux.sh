#!/usr/bin/env bash
# End-to-end: sessions of `vornhelm play --record` played in tmux panes (100 x 30) the way
# a player would, each recording then replayed with `vornhelm run`, which must pass every
# check the recording ends with (the scene, every key of the save, the kit's state in a
# mission). The screens are read with capture-pane and every wait is "until this text
# shows", with a deadline, as in play_tmux.sh.
#
# The sessions: menus, the profile, help and a resize, a rewarded video watched and one
# closed early, the daily claim, a purchase, the shop, the vehicles, the settings, the
# studio with F12 (a bug report in the middle), lost missions, missions left in the
# middle (Ctrl-C, the pause panel's Home, the quit dialog), a mission held by the help and
# by a terminal too small, a kill -9 in the menus and one in a mission (the recording is
# complete to the last frame: the test adds checks of the save the killed game left and
# the replay must reach it), and a second run on the save of the first (the recording
# rebuilds the save with `store` lines). Then one recording edited to expect another
# balance must fail at that line. The kill lands wherever the game is (nearly always
# between frames, waiting for the next); the kill in a frame is the durability tests'.
#
# They run side by side (a tmux server each): all twenty-one take about a minute and a
# half of wall time, half a minute of processor time. VORNHELM_RECORD_SESSIONS=quick runs
# six of them, or name some: VORNHELM_RECORD_SESSIONS="menus daily_claim".
# Usage: record_tmux.sh PATH/TO/vornhelm. Exit 0 passed, 1 failed, 77 skipped (no tmux).
set -u

program=${1:?usage: record_tmux.sh PATH/TO/vornhelm}
# The tmux helpers the play tests share (tests/play/tmux_lib.sh).
# shellcheck source=tests/play/tmux_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"
need tmux "the recorded sessions need it"
if ! command -v sqlite3 >/dev/null 2>&1; then
    echo "SKIP: the sqlite3 program is not installed; the killed sessions are checked with it"
    exit 77
fi

all_sessions=(menus profile_quit_dialog help_and_resize rewarded_video video_closed_early daily_claim
    purchase shop vehicles settings studio_bug_report mission_lost mission_lost_restart
    mission_ctrl_c mission_home mission_quit_dialog mission_fire mission_held kill_in_menus
    kill_in_mission second_run)
quick_sessions=(menus rewarded_video daily_claim purchase mission_lost kill_in_menus)
case "${VORNHELM_RECORD_SESSIONS:-all}" in
    all) sessions=("${all_sessions[@]}") ;;
    quick) sessions=("${quick_sessions[@]}") ;;
    *) read -r -a sessions <<<"$VORNHELM_RECORD_SESSIONS" ;;
esac

root=$(mktemp -d "${TMPDIR:-/tmp}/vornhelm-record-XXXXXX")
sockets=()
cleanup() {
    for s in "${sockets[@]}"; do tmux -L "$s" kill-server >/dev/null 2>&1; done
    rm -rf "$root"
}
trap cleanup EXIT

# ---- What one session does, in its own tmux server and folder -------------------------
# Set by run_session: work (the folder), socket.
session=game
fail() {
    {
        echo "FAIL: $*"
        echo "---- screen ----"
        screen
    } >"$work/failure"
    exit 1
}

start_game() {
    rm -f "$work/status"
    tmuxc new-session -d -s game -x 100 -y 30 \
        "env XDG_STATE_HOME='$work/state' XDG_CONFIG_HOME='$work/config' '$program' play --save '$work/save.sqlite3' \
             --seed $1 --record '$work/$2';
         echo \$? > '$work/status'; exec sleep 600"
}
wait_exit() {
    local deadline=$((SECONDS + hang))
    while ((SECONDS < deadline)); do
        if [[ -s "$work/status" ]]; then
            [[ "$(cat "$work/status")" == 0 ]] || fail "vornhelm play exited with status $(cat "$work/status")"
            tmuxc kill-session -t game
            return 0
        fi
        sleep 0.1
    done
    fail "vornhelm play did not end"
}
quit_ctrl_c() {
    send C-c
    wait_exit
}
quit_dialog() {
    send Escape
    wait_for '\[ *Yes *\]|> *Yes *<' "the quit dialog"
    press Yes
    wait_exit
}
# kill -9 of the game (not of the pane's shell).
kill_game() {
    local pid
    pid=$(pgrep -f -- "--record $work/" | head -1)
    [[ -n "$pid" ]] || fail "no game process to kill"
    kill -9 "$pid"
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
}

main_screen='\[ *Play *\]|> *Play *<'
wait_main() { wait_for "$main_screen" "the main screen's Play button"; }
first_run() {
    wait_for 'Accept' "the consent panel"
    press Accept
    wait_for 'Name: \[' "the profile's name field"
    press 'Name:'
    send -l "Rec$1"
    send Enter
    wait_for "Name: \\[Rec$1" "the typed name"
    press Save
    wait_main
}
balances() { screen | grep -B1 -E 'cash|gem' | grep -oE '[0-9]+' | tr '\n' ' '; }
into_mission() {
    press ' Play '
    local deadline=$((SECONDS + hang))
    while ((SECONDS < deadline)); do
        close_ads
        if shows 'Skip|MiniGun [0-9]+/[0-9]+'; then break; fi
        if shows 'Choose a mode'; then
            press Campaign
            wait_gone 'Choose a mode'
        elif shows 'Select a level'; then
            press ' 1 '
            press Next
            wait_gone 'Select a level'
        elif shows 'Gun store'; then
            press Start
            wait_gone 'Gun store'
        fi
        sleep 0.2
    done
    if ! shows 'MiniGun [0-9]+/[0-9]+'; then
        wait_for 'Skip' "the cut scene's Skip button"
        press Skip
    fi
    wait_for 'MiniGun [0-9]+/[0-9]+' "the mission's HUD"
}
daily_claim() {
    press 'Daily'
    wait_for 'Claim' "the daily rewards"
    press Claim
    wait_for 'Next reward in' "the claim taken"
    press Back
    wait_main
}

# The video closed by the player: until it is gone, with no key that could reach the game.
video_gone() {
    local deadline=$((SECONDS + hang))
    while ((SECONDS < deadline)) && shows 'Rewarded video'; do sleep 0.1; done
    shows 'Rewarded video' && fail "the video did not close"
    wait_main
}

# ---- The sessions -----------------------------------------------------------------------
session_menus() {
    start_game 11 rec.scn
    first_run 11
    send '?'
    wait_for 'Controls' "the help"
    send Escape
    wait_gone 'Controls'
    quit_ctrl_c
}
session_profile_quit_dialog() {
    start_game 12 rec.scn
    first_run 12
    quit_dialog
}
session_help_and_resize() {
    start_game 13 rec.scn
    first_run 13
    tmuxc resize-window -t game -x 60 -y 20
    wait_for '60 x 20' "the size message"
    tmuxc resize-window -t game -x 100 -y 30
    wait_main
    quit_ctrl_c
}
session_rewarded_video() {
    start_game 14 rec.scn
    first_run 14
    local before
    before=$(balances)
    focus_on 'Free [0-9]+'
    send Enter
    local deadline=$((SECONDS + hang))
    while ((SECONDS < deadline)) && ! shows 'Watched to the end'; do sleep 0.2; done
    shows 'Watched to the end' || fail "the rewarded video never ended"
    send Enter
    video_gone
    deadline=$((SECONDS + hang))
    while ((SECONDS < deadline)) && [[ "$(balances)" == "$before" ]]; do sleep 0.1; done
    [[ "$(balances)" != "$before" ]] || fail "the watched video paid nothing"
    quit_ctrl_c
}
session_video_closed_early() {
    start_game 15 rec.scn
    first_run 15
    local before
    before=$(balances)
    focus_on 'Free [0-9]+'
    send Enter
    local deadline=$((SECONDS + hang))
    while ((SECONDS < deadline)) && ! shows 'Rewarded video'; do sleep 0.1; done
    shows 'Rewarded video' || fail "the rewarded video did not come up"
    send Escape
    video_gone
    sleep 1
    [[ "$(balances)" == "$before" ]] || fail "a video closed early paid ($before, then $(balances))"
    quit_ctrl_c
}
session_daily_claim() {
    start_game 16 rec.scn
    first_run 16
    daily_claim
    quit_dialog
}
session_purchase() {
    start_game 17 rec.scn
    first_run 17
    daily_claim
    press Wardrobe
    wait_for 'Costume studio' "the costume studio"
    # The first shirt's Buy button, whatever its price is drawn as.
    press 'Bu'
    sleep 1
    press Back
    wait_main
    quit_ctrl_c
}
session_shop() {
    start_game 18 rec.scn
    first_run 18
    press Shop
    sleep 2
    close_ads
    send Escape
    sleep 1
    close_ads
    quit_ctrl_c
}
session_vehicles() {
    start_game 19 rec.scn
    first_run 19
    press Vehicles
    sleep 2
    close_ads
    send Tab Tab Enter
    sleep 1
    close_ads
    send Escape
    sleep 1
    quit_ctrl_c
}
session_settings() {
    start_game 20 rec.scn
    first_run 20
    press Sett
    sleep 1.5
    close_ads
    # Whatever the panel holds: move through it, change what takes a key.
    for _ in 1 2 3 4; do
        send Tab
        sleep 0.1
        send Enter
        sleep 0.1
        send Right
        sleep 0.1
    done
    send Escape
    sleep 1
    quit_ctrl_c
}
session_studio_bug_report() {
    start_game 21 rec.scn
    first_run 21
    press Wardrobe
    wait_for 'Costume studio' "the costume studio"
    send F12
    wait_for 'Bug report saved' "the bug report's toast"
    press Back
    wait_main
    quit_ctrl_c
    grep -q '^# F12' "$work/rec.scn" || fail "F12 left no mark in the recording"
}
# Walking into the enemies without firing, the player is shot down.
lose_mission() {
    local deadline=$((SECONDS + 3 * hang)) step=0
    while ((SECONDS < deadline)); do
        close_ads
        shows 'Mission [Ff]ailed' && return 0
        if ((step++ % 2)); then send d; else send s; fi
        sleep 0.25
    done
    fail "the mission was not lost"
}
session_mission_lost() {
    start_game 22 rec.scn
    first_run 22
    into_mission
    lose_mission
    press Home
    wait_main
    quit_ctrl_c
}
session_mission_lost_restart() {
    start_game 23 rec.scn
    first_run 23
    into_mission
    lose_mission
    press Restart
    sleep 3
    quit_ctrl_c
}
session_mission_ctrl_c() {
    start_game 24 rec.scn
    first_run 24
    into_mission
    send d d d
    sleep 1
    quit_ctrl_c
}
session_mission_home() {
    start_game 25 rec.scn
    first_run 25
    into_mission
    send p
    wait_for 'Home' "the pause panel"
    press Home
    wait_main
    quit_ctrl_c
}
session_mission_quit_dialog() {
    start_game 26 rec.scn
    first_run 26
    into_mission
    send p
    wait_for 'Home' "the pause panel"
    press Home
    wait_main
    quit_dialog
}
session_mission_fire() {
    start_game 27 rec.scn
    first_run 27
    into_mission
    for _ in $(seq 1 25); do
        for way in Up Right Down Left; do
            send "$way" Space
            sleep 0.05
        done
        send w
    done
    send r
    sleep 0.5
    quit_ctrl_c
}
# The help and a terminal too small hold the mission (time stops); the recording says so.
session_mission_held() {
    start_game 32 rec.scn
    first_run 32
    into_mission
    send d d
    send '?'
    wait_for 'Controls' "the help in the mission"
    sleep 1
    send Escape
    wait_gone 'Controls'
    tmuxc resize-window -t game -x 60 -y 20
    wait_for '60 x 20' "the size message in the mission"
    sleep 1
    tmuxc resize-window -t game -x 100 -y 30
    wait_for 'MiniGun' "the mission again"
    send a a
    sleep 1
    quit_ctrl_c
    grep -q '^timescale 0$' "$work/rec.scn" || fail "the held mission left no 'timescale 0' in the recording"
}

# Killed on a quiet screen, after the frames that wrote the save.
session_kill_in_menus() {
    start_game 28 rec.scn
    first_run 28
    daily_claim
    sleep 1
    kill_game
}
session_kill_in_mission() {
    start_game 29 rec.scn
    first_run 29
    into_mission
    send d d
    sleep 1
    kill_game
}
session_second_run() {
    start_game 30 first.scn
    first_run 30
    daily_claim
    quit_ctrl_c
    start_game 31 rec.scn
    wait_main
    quit_ctrl_c
    grep -q '^store int policy 1' "$work/rec.scn" || fail "the second recording does not rebuild the save"
}

run_session() {
    local name=$1
    work="$root/$name"
    socket="vornhelm-record-$$-$name"
    mkdir -p "$work"
    "session_$name"
}

# ---- Replays --------------------------------------------------------------------------
# The checks of the save a killed game left, added to its recording.
checks_from_save() {
    local save=$1
    echo "# checks added by the test: the save the killed game left"
    sqlite3 -separator $'\t' "$save" "SELECT key, typeof(value), value FROM prefs ORDER BY key" |
        while IFS=$'\t' read -r key type value; do
            if [[ $type == integer ]]; then
                echo "expect store $key = $value"
            else
                value=${value//\\/\\\\}
                value=${value//\"/\\\"}
                value=${value//\*/\\*}
                value=${value//\?/\\?}
                echo "expect store $key = \"$value\""
            fi
        done
}

replay() {
    local name=$1 dir="$root/$1" out
    if [[ $name == kill_* ]]; then
        checks_from_save "$dir/save.sqlite3" >>"$dir/rec.scn"
    fi
    out=$("$program" run "$dir/rec.scn" 2>&1)
    local status=$?
    local checks
    checks=$(grep -c '^expect' "$dir/rec.scn")
    if [[ $status != 0 ]]; then
        echo "FAIL: $name: the replay exited $status"
        echo "$out" | tail -20
        return 1
    fi
    if grep -q 'which no reference reaches' "$dir/rec.scn"; then
        echo "FAIL: $name: an input on an object no reference reaches:"
        grep 'which no reference reaches' "$dir/rec.scn"
        return 1
    fi
    [[ $checks -gt 10 ]] || {
        echo "FAIL: $name: the recording has only $checks checks"
        return 1
    }
    echo "ok: $name: $(tail -1 <<<"$out") ($(wc -l <"$dir/rec.scn") lines)"
}

pids=()
for name in "${sessions[@]}"; do
    sockets+=("vornhelm-record-$$-$name")
    (run_session "$name") &
    pids+=($!)
done
failed=0
played=()
for i in "${!pids[@]}"; do
    name=${sessions[$i]}
    if wait "${pids[$i]}"; then
        played+=("$name")
    else
        echo "FAIL: the session $name:"
        cat "$root/$name/failure" 2>/dev/null
        failed=1
    fi
done

for name in "${played[@]}"; do
    replay "$name" || failed=1
done
((failed == 0)) || exit 1

# A recording edited to expect another balance fails at that line and names it.
edited="$root/${sessions[0]}/edited.scn"
line=$(grep -n '^expect store gems = ' "$root/${sessions[0]}/rec.scn" | tail -1 | cut -d: -f1)
[[ -n "$line" ]] || {
    echo "FAIL: no gems balance checked in the recording"
    exit 1
}
sed -E "${line}s/= (-?[0-9]+)\$/= 987654/" "$root/${sessions[0]}/rec.scn" >"$edited"
out=$("$program" run "$edited" 2>&1)
status=$?
if [[ $status != 1 ]] || ! grep -q "edited.scn:$line: expected store gems = 987654" <<<"$out"; then
    echo "FAIL: the edited recording exited $status without failing at line $line:"
    echo "$out" | tail -5
    exit 1
fi
echo "ok: the recording edited to expect 987654 gems fails at line $line"
echo "PASS: ${#sessions[@]} recorded sessions replayed with every check held"
exit 0
