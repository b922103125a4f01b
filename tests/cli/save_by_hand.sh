#!/usr/bin/env bash
# What players and testers do to the save by hand, through the real program: two games on
# one save, a backup put back while the game runs, a write-protected save, another program
# holding the save at the quit, and save, script and log paths that are not plain files.
# Each case runs in a scratch folder with its own XDG folders.
# Usage: save_by_hand.sh PATH/TO/vornhelm CASE. Exit 0 passed, 1 failed, 77 skipped (a tool
# the case needs is missing).
set -u

program=${1:?usage: save_by_hand.sh PATH/TO/vornhelm CASE}
case_name=${2:?usage: save_by_hand.sh PATH/TO/vornhelm CASE}

work=$(mktemp -d "${TMPDIR:-/tmp}/vornhelm-by-hand-XXXXXX")
chmod 755 "$work"
socket="vornhelm-by-hand-$$"
tmuxc() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    if command -v tmux >/dev/null 2>&1; then tmuxc kill-server >/dev/null 2>&1; fi
    [[ -n "${holder:-}" ]] && kill "$holder" 2>/dev/null
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
save="$work/save.sqlite3"
# Every wait is for its event; this bound only stops a hang (a sanitizer build on a loaded
# machine is slow, never this slow).
hang=120

fail() {
    echo "FAIL ($case_name): $*"
    if [[ -n "${pane_up:-}" ]]; then
        echo "---- screen ----"
        tmuxc capture-pane -p -t game 2>/dev/null
    fi
    echo "---- log ----"
    tail -20 "$work/state/vornhelm/vornhelm.log" 2>/dev/null
    exit 1
}
skip() {
    echo "SKIP ($case_name): $*"
    exit 77
}
need_tmux() { command -v tmux >/dev/null 2>&1 || skip "tmux is not installed"; }

# Runs the program, stopped only if it hangs; sets status, out and err.
vh() {
    timeout "$hang" "$program" "$@" </dev/null >"$work/out" 2>"$work/err"
    status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}
expect_status() { [[ "$status" == "$1" ]] || fail "$2: exit status $status, expected $1; stderr: $err"; }
expect_err() { grep -qF -- "$1" "$work/err" || fail "$2: stderr lacks '$1': $err"; }

script() { printf '%b' "$2" >"$work/$1.scn"; }

# `vornhelm play` on the save in a detached tmux pane; its exit status goes to $work/status
# and what it prints after it gives the terminal back to $work/after.
play_in_pane() {
    rm -f "$work/status"
    tmuxc new-session -d -s game -x 100 -y 30 \
        "'$program' play --save '$save' 2>'$work/after'; echo \$? > '$work/status'; exec sleep 600"
    pane_up=1
}
screen() { tmuxc capture-pane -p -t game 2>/dev/null; }
# Until the condition (a command) holds; fails saying what was awaited if it never does.
wait_until() {
    local what=$1 deadline=$((SECONDS + hang))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || fail "waited for $what"
        sleep 0.05
    done
}
wait_screen() {
    local deadline=$((SECONDS + hang))
    while ((SECONDS < deadline)); do
        screen | grep -Eq -- "$1" && return 0
        sleep 0.1
    done
    fail "waited for $2"
}
wait_status() { wait_until "vornhelm play to end" test -s "$work/status"; }
game_pid() { pgrep -P "$(tmuxc display -p -t game '#{pane_pid}')" -x vornhelm | head -1; }

case "$case_name" in

# Two games on one save: the second is refused before it takes a terminal, naming the file;
# the refusal is gone with the first game, even when that one is killed.
two_games)
    need_tmux
    script read 'store int gems 5\nstart\nframe\nexpect store gems = 5\n'
    play_in_pane
    wait_screen '[A-Za-z]' "the first game on the screen"
    vh play --save "$save"
    expect_status 2 "a second play"
    expect_err "SAVE: $save is already in use by another Vornhelm" "a second play"
    [[ "$err" != *terminal* ]] || fail "the second play reached the terminal check first: $err"
    vh run "$work/read.scn" --save "$save"
    expect_status 2 "a run on a save a game holds"
    expect_err "is already in use by another Vornhelm" "a run on a save a game holds"
    [[ "$out" != *passed* ]] || fail "the refused run played its script: $out"
    pid=$(game_pid)
    [[ -n "$pid" ]] || fail "no vornhelm process in the pane"
    kill -9 "$pid"
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    vh run "$work/read.scn" --save "$save"
    expect_status 0 "a run after the first game was killed"
    ;;

# A backup put back with mv while the game runs: the game says so, writes nothing more
# there, says at the quit what was lost and exits 1; the restored backup opens as it was.
backup_put_back)
    need_tmux
    script fresh 'start\nframe\n'
    vh run "$work/fresh.scn" --save "$save"
    expect_status 0 "making the save"
    cp "$save" "$work/backup.sqlite3"
    before=$(sha256sum <"$save")
    play_in_pane
    wait_screen 'Accept' "the consent panel"
    mv "$work/backup.sqlite3" "$save"
    tmuxc send-keys -t game Enter
    wait_screen 'Could not save' "the notice that the game cannot save"
    wait_screen 'was moved, replaced or' "the notice's cause"
    tmuxc send-keys -t game C-c
    wait_status
    [[ "$(cat "$work/status")" == 1 ]] || fail "play exited $(cat "$work/status") after losing changes"
    grep -q "could not be written to $save (the file was moved" "$work/after" ||
        fail "no word on the terminal of the changes lost: $(cat "$work/after")"
    [[ ! -e "$save-wal" && ! -e "$save-shm" ]] || fail "the old save's -wal or -shm was left beside the backup"
    [[ "$(sha256sum <"$save")" == "$before" ]] || fail "the restored backup was written to"
    script check 'start\nframe\nexpect store policy absent\n'
    vh run "$work/check.scn" --save "$save"
    expect_status 0 "the restored backup"
    ;;

# A write-protected save is refused and leaves no -wal or -shm; once the player makes it
# writable, as the message says, the next game writes to it.
write_protected)
    as=()
    if [[ $(id -u) == 0 ]]; then
        # The owner's write bit means nothing to root: the game runs as nobody.
        command -v setpriv >/dev/null 2>&1 || skip "running as root and setpriv is missing"
        as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
        chown -R 65534:65534 "$work"
        "${as[@]}" test -x "$program" || skip "nobody may not run $program"
    fi
    script fresh 'start\nframe\n'
    script put 'store int gems 7\n'
    script get 'expect store gems = 7\n'
    "${as[@]}" "$program" run "$work/fresh.scn" --save "$save" >/dev/null 2>&1
    chmod 444 "$save"
    "${as[@]}" timeout "$hang" "$program" run "$work/put.scn" --save "$save" </dev/null >"$work/out" 2>"$work/err"
    status=$? err=$(cat "$work/err")
    expect_status 2 "a write-protected save"
    expect_err "it is write-protected" "a write-protected save"
    [[ ! -e "$save-wal" && ! -e "$save-shm" ]] || fail "the refusal left $(ls "$work" | grep sqlite3 | tr '\n' ' ')"
    chmod 644 "$save"
    "${as[@]}" timeout "$hang" "$program" run "$work/put.scn" --save "$save" </dev/null >"$work/out" 2>"$work/err"
    status=$? err=$(cat "$work/err")
    expect_status 0 "the save made writable again"
    "${as[@]}" timeout "$hang" "$program" run "$work/get.scn" --save "$save" </dev/null >"$work/out" 2>"$work/err"
    status=$? err=$(cat "$work/err")
    expect_status 0 "reading what the writable save got"
    ;;

# Another program holds the save's write lock through the quit: the run says what was lost
# and exits 1 instead of 0.
held_at_quit)
    command -v python3 >/dev/null 2>&1 || skip "python3 is not installed"
    script fresh 'start\nframe\n'
    vh run "$work/fresh.scn" --save "$save"
    expect_status 0 "making the save"
    python3 -c '
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN IMMEDIATE")
print("locked", flush=True)
time.sleep(3600)' "$save" >"$work/holder" &
    holder=$!
    wait_until "the lock holder to take the lock" grep -q locked "$work/holder"
    script write 'store int gems 9\n'
    vh run "$work/write.scn" --save "$save"
    expect_status 1 "a run whose changes could not be written"
    expect_err "1 changed key could not be written to $save" "a run whose changes could not be written"
    expect_err "and is lost" "a run whose changes could not be written"
    ;;

# Save paths that are not a file: a pipe does not hang the game, a folder and an empty name
# are named as such; nothing is left behind.
odd_save_paths)
    mkfifo "$work/pipe"
    script start 'start\nframe\n'
    for command in run play; do
        args=(play --save "$work/pipe")
        [[ $command == run ]] && args=(run "$work/start.scn" --save "$work/pipe")
        vh "${args[@]}"
        [[ $status != 124 ]] || fail "$command on a pipe hung"
        expect_status 2 "$command on a pipe"
        expect_err "$work/pipe is not a regular file" "$command on a pipe"
        [[ ! -e "$work/pipe-wal" && ! -e "$work/pipe-shm" ]] || fail "$command on a pipe left files"
    done
    mkdir "$work/folder"
    vh run "$work/start.scn" --save "$work/folder"
    expect_status 2 "a folder as the save"
    expect_err "$work/folder is a folder, not a save file" "a folder as the save"
    [[ -z "$(ls -A "$work/folder")" ]] || fail "files made in the folder: $(ls -A "$work/folder")"
    for command in run play; do
        args=(play --save "")
        [[ $command == run ]] && args=(run "$work/start.scn" --save "")
        vh "${args[@]}"
        expect_status 2 "$command --save ''"
        expect_err "--save needs a file name" "$command --save ''"
    done
    [[ ! -e "$work/data" ]] || fail "an empty --save made the default save"
    ;;

# Ctrl-C on a run without --save leaves no throwaway folder in the temporary folder.
run_interrupted)
    # Job control, so the background run does not start with SIGINT ignored.
    set -m
    mkdir "$work/tmp"
    throwaway_save_made() { compgen -G "$work/tmp/vornhelm-run-*/save.sqlite3" >/dev/null; }
    { echo start; for _ in $(seq 40); do echo "wait 100000"; done; } >"$work/long.scn"
    for signal in INT TERM HUP; do
        TMPDIR="$work/tmp" "$program" run "$work/long.scn" >/dev/null 2>&1 &
        pid=$!
        # The save in the throwaway folder is opened after the handlers are in place.
        wait_until "the run's throwaway folder and its save" throwaway_save_made
        kill -"$signal" "$pid"
        wait "$pid" 2>/dev/null
        [[ -z "$(ls "$work/tmp")" ]] || fail "SIG$signal left $(ls "$work/tmp")"
    done
    ;;

# A log path that is a link, a pipe or a folder is left where it is, and nothing hangs.
odd_log_paths)
    logdir="$work/state/vornhelm"
    mkdir -p "$logdir"
    for kind in link pipe folder; do
        rm -rf "$logdir"/*
        case $kind in
        link) ln -s /dev/null "$logdir/vornhelm.log" ;;
        pipe) mkfifo "$logdir/vornhelm.log" ;;
        folder) mkdir "$logdir/vornhelm.log" ;;
        esac
        vh play --save "$save"
        [[ $status != 124 ]] || fail "a log that is a $kind hung the game"
        expect_status 2 "play without a terminal, the log a $kind"
        expect_err "needs a terminal" "play without a terminal, the log a $kind"
        [[ ! -e "$logdir/vornhelm.log.1" ]] || fail "the log that is a $kind was moved away"
        case $kind in
        link) [[ -L "$logdir/vornhelm.log" ]] || fail "the link is gone" ;;
        pipe) [[ -p "$logdir/vornhelm.log" ]] || fail "the pipe is gone" ;;
        folder) [[ -d "$logdir/vornhelm.log" ]] || fail "the folder is gone" ;;
        esac
    done
    ;;

# Saves edited by hand (planted with python3's sqlite3): bytes from the save never reach the
# tester's terminal raw; a trigger is refused as foreign; a value of the other type (a `once`
# typed as text) is logged and marked in the dump.
planted_save)
    command -v python3 >/dev/null 2>&1 || skip "python3 is not installed"
    script fresh 'start\nframe\n'
    plant() {
        vh run "$work/fresh.scn" --save "$save"
        expect_status 0 "making the save"
        python3 -c 'import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.executescript(sys.argv[2])
db.close()' "$save" "$1" || fail "could not plant: $1"
    }
    has_escape() { LC_ALL=C grep -q $'\x1b\|\x07' "$@"; }

    plant "INSERT OR REPLACE INTO prefs VALUES (char(27) || ']0;retitled' || char(7), 1), ('title', char(27) || '[2J' || char(27) || ']0;x' || char(7));"
    script look 'dump\nexpect store title = "plain"\n'
    vh run "$work/look.scn" --save "$save"
    expect_status 1 "a failed check on a planted value"
    grep -q 'store \\x1b\]0;retitled\\x07 = 1' "$work/out" || fail "dump lacks the escaped key: $out"
    grep -q 'expected store title = "plain", got "\\x1b\[2J' "$work/err" || fail "the failure lacks the escaped value: $err"
    has_escape "$work/out" && fail "dump printed raw control bytes"
    has_escape "$work/err" && fail "a failed check printed raw control bytes"
    vh run "$work/look.scn" --save "$save" --json
    has_escape "$work/out" && fail "the JSON dump printed raw control bytes"

    rm -f "$save" "$save-wal" "$save-shm"
    plant "CREATE TRIGGER keep BEFORE UPDATE ON prefs BEGIN SELECT RAISE(IGNORE); END;"
    before=$(sha256sum <"$save")
    vh run "$work/fresh.scn" --save "$save"
    expect_status 2 "a save with a trigger"
    expect_err 'is damaged or is not a Vornhelm save (it holds a trigger "keep" the game does not make)' "a save with a trigger"
    [[ "$(sha256sum <"$save")" == "$before" ]] || fail "the refused save was changed"

    rm -f "$save" "$save-wal" "$save-shm"
    script again 'store int policy 1\nstore string once "1"\nstore int gems 5000\nstart\nuntil scene MainMenu within 10\nframe\nexpect log "SAVE: key \\"once\\" in * holds a text where the game reads an integer*" = 1\ndump\n'
    vh run "$work/again.scn" --save "$save"
    expect_status 0 "a run on a save whose once is a text"
    grep -q '^store once = .*(read as the other type' "$work/out" || fail "the dump does not mark once: $out"
    [[ $(grep -c 'read as the other type' "$work/out") == 1 ]] || fail "the dump marks other keys: $out"
    ;;

*)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "PASS ($case_name)"
exit 0
