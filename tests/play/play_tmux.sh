#!/usr/bin/env bash
# End-to-end: `vornhelm play` in a real terminal (a detached tmux pane, 100 x 30) with a
# fresh save, played the way a new player would with the keyboard. Reads the screen with
# capture-pane and checks text, never timing: every wait is "until this text shows", with
# a deadline. Screens are found by what they say, so the test follows the game's scenes
# as they grow:
#   1. the consent panel, if there is one, is accepted; a name field, if one comes up,
#      gets a name; the main screen's Play button shows;
#   2. the help overlay opens and closes; the terminal shrunk to 60 x 20 shows the size
#      message, and the screen comes back at 100 x 30; a "Free ... cash" video, if the
#      main screen offers one, is watched to its end and must change the balances;
#   3. a mission: Play, the first mode, the first level (which moves the focus on to
#      Next), Next, Start, the cut scene
#      skipped; the mission's HUD shows the drawn weapon and its bullets (the player '@'
#      in the world), the status strip's HP and bar and the move keys where a phone has its stick, the
#      help says how the arrows aim, Space fires (the magazine count drops), P pauses
#      (the pause panel), P resumes (the HUD again), a resize mid-mission pauses and
#      resumes the same way, then the pause panel's Home leads back to the main screen;
#   4. the balances on the main screen are noted, and the game is quit as a player would
#      (Escape, then the "Yes" of a quit dialog if the game has one; else Ctrl-C): it
#      exits 0 and gives the terminal back;
#   5. a second run on the same save: no consent asked, the name and the balances as they
#      were; it ends with Ctrl-C, which also quits in order.
# Full-screen ads (the networks run in their automatic mode) are closed whenever one
# comes up. Usage: play_tmux.sh PATH/TO/vornhelm. Exit 0 passed, 1 failed, 77 skipped
# (no tmux).
set -u

program=${1:?usage: play_tmux.sh PATH/TO/vornhelm}
# The tmux helpers the play tests share (tests/play/tmux_lib.sh).
# shellcheck source=tests/play/tmux_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"
need tmux "the end-to-end play test needs it"
one_pane_test play

fail() {
    echo "FAIL: $*"
    echo "---- screen ----"
    screen
    echo "---- log ----"
    tail -20 "$work/state/vornhelm/vornhelm.log" 2>/dev/null
    exit 1
}

# The digits on the main screen's counters: the rows that name the balances and the row
# above each (where the amounts are drawn over their icons).
balances() { screen | grep -B1 -E 'cash|gem' | grep -oE '[0-9]+' | tr '\n' ' '; }

start() {
    rm -f "$work/status"
    tmuxc new-session -d -s "$session" -x 100 -y 30 \
        "env XDG_STATE_HOME='$work/state' XDG_CONFIG_HOME='$work/config' '$program' play --save '$work/save.sqlite3';
         echo \$? > '$work/status'; exec sleep 600"
}

wait_exit() {
    local deadline=$((SECONDS + hang))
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

main_screen='\[ *Play *\]|> *Play *<'
wait_main() { wait_for "$main_screen" "the main screen's Play button"; }

# ---- 1. First run: a new player -----------------------------------------------------
start
# The first screen that asks something: the consent, a name, or the main screen itself
# (a loading screen may come before any of them).
wait_for '[Pp]rivacy|Name: \[|\[ *Play *\]|> *Play *<' "the consent, the name or the main screen"
if shows '[Pp]rivacy'; then
    wait_for 'Accept' "the consent panel's Accept button"
    press Accept
fi

name=""
deadline=$((SECONDS + hang))
while ((SECONDS < deadline)); do
    close_ads
    if shows 'Name: \['; then
        name="Tester"
        press 'Name:'
        send -l "$name"
        send Enter
        wait_for "Name: \\[$name" "the typed name in its field"
        press Save
        break
    fi
    shows "$main_screen" && break
    sleep 0.1
done
wait_main

# ---- 2. Help, and a terminal too small -----------------------------------------------
send '?'
wait_for 'Controls' "the help overlay"
send Escape
wait_gone 'Controls' "the help overlay"

tmuxc resize-window -t "$session" -x 60 -y 20
wait_for '60 x 20' "the size message with the current size"
shows '80 x 24' || fail "the size message does not give the size needed"
tmuxc resize-window -t "$session" -x 100 -y 30
wait_main

# ---- 2b. A rewarded video, if the main screen offers one -------------------------------
# Watched to the end (ads are not closed early here), it pays: the balances must change.
video=none
if shows 'Free [0-9]+ [a-z]+'; then
    earned_before=$(balances)
    focus_on 'Free [0-9]+'
    send Enter
    deadline=$((SECONDS + hang))
    while ((SECONDS < deadline)) && ! shows 'Rewarded video'; do sleep 0.1; done
    if shows 'Rewarded video'; then
        deadline=$((SECONDS + hang))
        while ((SECONDS < deadline)) && ! shows 'Watched to the end'; do sleep 0.2; done
        shows 'Watched to the end' || fail "the rewarded video never ended"
        send Enter
        deadline=$((SECONDS + hang))
        while ((SECONDS < deadline)) && shows 'Rewarded video'; do sleep 0.1; done
        shows 'Rewarded video' && fail "Enter did not close the watched video"
        deadline=$((SECONDS + hang))
        while ((SECONDS < deadline)) && [[ "$(balances)" == "$earned_before" ]]; do sleep 0.1; done
        [[ "$(balances)" != "$earned_before" ]] || fail "the watched video paid nothing ($earned_before)"
        video="watched, balances $earned_before -> $(balances)"
    else
        video="none shown"
    fi
fi

# ---- 3. A mission ---------------------------------------------------------------------
press Play
# The mode choice (if the game asks), the level selection, the gun store: each screen's
# way forward, in the order a player meets them.
deadline=$((SECONDS + hang))
while ((SECONDS < deadline)); do
    close_ads
    if shows 'Skip|MiniGun [0-9]+/[0-9]+'; then break; fi
    if shows 'Choose a mode'; then
        press Campaign
        wait_gone 'Choose a mode'
    elif shows 'Select a level'; then
        press ' 1 '
        # Choosing a level moves the focus on to Next: one Enter goes on.
        wait_for '> *Next *<' "the focus on Next once a level is chosen"
        send Enter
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
weapon='[A-Za-z][A-Za-z0-9 ]* [0-9]+/[0-9]+'
wait_for "$weapon" "the mission's drawn weapon and its bullets"
wait_for '@' "the player in the world"
shows 'w/a/s/d move' || fail "the status line does not give the mission's keys"

# The HUD: the status strip above the world with the HP and one health bar (the kit's
# own widget, which the game leaves full, is not drawn, nor the scene's bar over the
# world), the move keys where a phone shows its stick, no caption cut to a letter, a
# mark and a letter.
screen | head -1 | grep -qE '^HP [0-9]+ (█|░){8}' || fail "the status strip does not start with the HP and its bar"
bars=$(screen | head -6 | grep -cE '^ *(█|░){8,}')
[[ $bars == 0 ]] || fail "the HUD shows $bars health bars over the world besides the strip's"
shows 'joystick' && fail "the phone's joystick is drawn as a picture"
[[ $(screen | grep -c 'w/a/s/d') -ge 2 ]] || fail "no move keys where the stick would be"
shows '[A-Za-z]…[a-z][]<]' && fail "a short caption is cut in its middle"
# The help says how the arrows aim.
send '?'
wait_for 'locks onto the nearest enemy in sight' "the help on aiming"
shows 'within 30 degrees' || fail "the help does not say how near the way the aim catches"
send Escape
wait_gone 'Controls' "the help overlay in the mission"

magazine() { screen | grep -oE "$weapon" | grep -v '^Kills' | head -1 | sed -E 's/.* ([0-9]+)\/[0-9]+/\1/'; }
before=$(magazine)
fired() {
    local now
    now=$(magazine)
    [[ -n "$now" && -n "$before" && "$now" -lt "$before" ]] || shows 'reloading'
}
fire() {
    send Space
    sleep 0.1
    fired
}
wait_until "a shot on Space (the magazine at $before)" fire

# Pause and resume with P.
send p
wait_for 'Paused' "the pause panel"
wait_for '> *Resume *<' "the focus on Resume"
send p
wait_gone 'Paused' "the pause panel"
wait_for 'Pause' "the mission's Pause button again"

# Too small mid-mission: the message; back, the mission again.
tmuxc resize-window -t "$session" -x 60 -y 20
wait_for '60 x 20' "the size message in the mission"
tmuxc resize-window -t "$session" -x 100 -y 30
wait_for "$weapon" "the mission after the resize"

# Home through the pause panel (or the results panel, if the mission ended meanwhile).
send p
deadline=$((SECONDS + hang))
while ((SECONDS < deadline)); do
    close_ads
    if shows 'Home'; then break; fi
    sleep 0.2
done
press Home
wait_main
balances_before=$(balances)
[[ -n "$balances_before" ]] || fail "no balances on the main screen"

# ---- 4. Quit as a player --------------------------------------------------------------
send Escape
deadline=$((SECONDS + hang))
asked=no
while ((SECONDS < deadline)); do
    if shows '\[ *Yes *\]|> *Yes *<'; then asked=yes; break; fi
    sleep 0.1
done
if [[ $asked == yes ]]; then
    press Yes
else
    send C-c
fi
wait_exit
[[ -s "$work/save.sqlite3" ]] || fail "no save was written"
grep -q 'PLAY: end' "$work/state/vornhelm/vornhelm.log" || fail "the log has no end of the run"

# ---- 5. Second run: the same save ---------------------------------------------------
start
wait_for '.' "the first frame"
shows '[Pp]rivacy' && fail "the consent was asked again"
wait_main
if [[ -n $name ]]; then
    wait_for "$name" "the name typed in the first run"
fi
balances_after=$(balances)
[[ "$balances_after" == "$balances_before" ]] ||
    fail "the balances changed between runs: '$balances_before' then '$balances_after'"
send C-c
wait_exit

echo "PASS: consent, name (${name:-none asked}), help, resize, video ($video)," \
    "a mission (fired, paused, resumed, home), quit (dialog: $asked)," \
    "the same name and balances ($balances_before) in the second run"
exit 0
