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
    # Lazily: the game in the pane may still be letting go of its file there.
    [[ -n "${mounted:-}" ]] && umount -l "$mounted" 2>/dev/null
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
    local more=""
    (($# > 0)) && more=$(printf " '%s'" "$@")
    tmuxc new-session -d -s game -x 100 -y 30 \
        "'$program' play --save '$save'$more 2>'$work/after'; echo \$? > '$work/status'; exec sleep 600"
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
wait_gone_from_screen() {
    local deadline=$((SECONDS + hang))
    while ((SECONDS < deadline)); do
        screen | grep -Eq -- "$1" || return 0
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

# A backup put back while the game runs, moved into place (mv) or copied over the save (cp,
# which writes into the file the game holds): the game says so, writes nothing more there,
# says at the quit what was lost and exits 1; the restored backup opens as it was.
backup_put_back)
    need_tmux
    script fresh 'start\nframe\n'
    script check 'start\nframe\nexpect store policy absent\n'
    for how in mv cp; do
        rm -f "$save" "$save-wal" "$save-shm"
        vh run "$work/fresh.scn" --save "$save"
        expect_status 0 "making the save"
        cp "$save" "$work/backup.sqlite3"
        before=$(sha256sum <"$save")
        play_in_pane
        wait_screen 'Accept' "the consent panel"
        $how "$work/backup.sqlite3" "$save"
        tmuxc send-keys -t game Enter
        wait_screen 'Could not save' "the notice that the game cannot save ($how)"
        wait_screen 'was moved, replaced or' "the notice's cause ($how)"
        tmuxc send-keys -t game C-c
        wait_status
        [[ "$(cat "$work/status")" == 1 ]] || fail "play exited $(cat "$work/status") after losing changes ($how)"
        grep -q "could not be written to $save (the file was moved" "$work/after" ||
            fail "no word on the terminal of the changes lost ($how): $(cat "$work/after")"
        [[ ! -e "$save-wal" && ! -e "$save-shm" ]] || fail "the old save's -wal or -shm was left beside the backup ($how)"
        [[ "$(sha256sum <"$save")" == "$before" ]] || fail "the restored backup was written to ($how)"
        vh run "$work/check.scn" --save "$save"
        expect_status 0 "the restored backup ($how)"
        tmuxc kill-session -t game
        pane_up=
    done
    ;;

# A script's restarts keep the save locked: a watcher reading the kernel's table of locks
# (python3, as fast as it can, taking no lock itself) never sees the lock let go between the
# run taking it and the run ending.
lock_through_restart)
    command -v python3 >/dev/null 2>&1 || skip "python3 is not installed"
    [[ -d /proc/self/fdinfo ]] || skip "no /proc/PID/fdinfo to watch the lock in"
    script fresh 'start\nframe\n'
    vh run "$work/fresh.scn" --save "$save"
    expect_status 0 "making the save"
    { echo start; for _ in $(seq 3000); do echo frame; echo restart; done; echo 'expect scene Splash'; } >"$work/restarts.scn"
    # The game's own descriptors say which locks it holds on each open file (fdinfo's "lock:"
    # lines), read whole at every look; the machine-wide /proc/locks is read a page at a
    # time and skips lines when other programs' locks come and go between pages.
    python3 -c '
import os, sys
save = os.path.realpath(sys.argv[1])
open(sys.argv[3] + ".ready", "w").close()
while not os.path.exists(sys.argv[2]):
    pass
pid = open(sys.argv[2]).read().strip()
def held():
    try:
        for fd in os.listdir("/proc/%s/fd" % pid):
            try:
                if os.readlink("/proc/%s/fd/%s" % (pid, fd)) != save:
                    continue
                with open("/proc/%s/fdinfo/%s" % (pid, fd)) as info:
                    if any(l.startswith("lock:") and "FLOCK" in l for l in info):
                        return True
            except OSError:
                continue
    except OSError:
        return None
    return False
held_reads = gaps = 0
seen = free_since = False
while True:
    h = held()
    if h is None:
        break
    if h:
        held_reads += 1
        if free_since:
            gaps += 1
        seen, free_since = True, False
    elif seen:
        free_since = True
print(gaps, held_reads, flush=True)' "$save" "$work/pid" "$work/status" >"$work/watcher" &
    holder=$!
    for _ in $(seq 600); do [[ -e "$work/status.ready" ]] && break; sleep 0.1; done
    [[ -e "$work/status.ready" ]] || fail "the lock watcher did not start"
    # No `timeout`: the watcher follows this very process; CTest's limit catches a hang.
    "$program" run "$work/restarts.scn" --save "$save" >"$work/out" 2>"$work/err" &
    echo $! >"$work/pid.new" && mv "$work/pid.new" "$work/pid"
    status=0
    wait $! || status=$?
    wait "$holder"
    holder=
    [[ "$status" == 0 ]] || fail "the run of restarts exited $status: $(cat "$work/err")"
    read -r gaps held_reads <"$work/watcher"
    [[ -n "$held_reads" ]] || fail "the watcher said nothing"
    ((held_reads > 100)) || skip "the watcher saw the lock only $held_reads times: too slow to tell"
    ((gaps == 0)) || fail "the lock was let go $gaps times while the script restarted the game"
    ;;

# `play --record FILE` where FILE is something a save needs, or not a recording: refused at the
# start with the reason, FILE left as it was (a -wal not made); an earlier recording and an
# empty file are taken, and stay as they were when the game then cannot start.
record_refusals)
    script fresh 'start\nframe\n'
    vh run "$work/fresh.scn" --save "$save"
    expect_status 0 "making the save"
    cp "$save" "$work/other.sqlite3"
    printf 'gems=5\n' >"$work/notes.txt"
    mkfifo "$work/pipe"
    mkdir "$work/folder"
    refused=(
        "$save-wal|would take the place of the save's -wal"
        "$save-shm|would take the place of the save's -shm"
        "$save-journal|would take the place of the save's -journal"
        "$work/other.sqlite3|is a save (an SQLite database)"
        "$work/notes.txt|is not a recording"
        "$work/pipe|is not a regular file"
        "/dev/null|is not a regular file"
        "$work/folder|is a folder")
    for entry in "${refused[@]}"; do
        file=${entry%%|*}
        before=$(stat -c '%F %s' "$file" 2>/dev/null; [[ -f "$file" ]] && sha256sum <"$file")
        vh play --save "$save" --record "$file"
        [[ $status != 124 ]] || fail "--record $file hung"
        expect_status 2 "--record $file"
        expect_err "${entry#*|}" "--record $file"
        after=$(stat -c '%F %s' "$file" 2>/dev/null; [[ -f "$file" ]] && sha256sum <"$file")
        [[ "$after" == "$before" ]] || fail "--record $file changed it: '$before' became '$after'"
    done

    # A save another game holds: refused by its lock.
    script long 'start\nwait 100000\nwait 100000\nwait 100000\nwait 100000\n'
    cp "$save" "$work/held.sqlite3"
    "$program" run "$work/long.scn" --save "$work/held.sqlite3" >/dev/null 2>&1 &
    holder=$!
    for _ in $(seq 300); do
        vh run "$work/fresh.scn" --save "$work/held.sqlite3"
        [[ $status == 2 ]] && break
        sleep 0.1
    done
    expect_err "already in use by another Vornhelm" "waiting for the long run to hold its save"
    before=$(sha256sum <"$work/held.sqlite3")
    vh play --save "$save" --record "$work/held.sqlite3"
    expect_status 2 "--record on a save a game holds"
    expect_err "is held by a running Vornhelm" "--record on a save a game holds"
    [[ "$(sha256sum <"$work/held.sqlite3")" == "$before" ]] || fail "--record changed the save a game holds"
    kill "$holder"
    wait "$holder" 2>/dev/null
    holder=

    printf '# A session of vornhelm 0.1.0 recorded on 2000-01-01 00:00:00 UTC\nseed 1\nstart\n' >"$work/old.scn"
    : >"$work/empty.scn"
    for file in "$work/old.scn" "$work/empty.scn"; do
        before=$(sha256sum <"$file")
        vh play --save "$save" --record "$file"
        expect_status 2 "--record $file without a terminal"
        expect_err "needs a terminal" "--record $file without a terminal"
        [[ "$(sha256sum <"$file")" == "$before" ]] || fail "a start that failed changed $file"
    done
    vh play --save "$save" --record "$work/new.scn"
    expect_err "needs a terminal" "--record into a new file without a terminal"
    [[ ! -e "$work/new.scn" ]] || fail "a start that failed left the new recording behind"
    ;;

# A recording that stops (its file deleted, or its disk full: a small tmpfs, mounted as root)
# says so at F12 and at the quit, play exits 1, and the file ends on a whole line that `run`
# replays. The deleted one also shows an earlier recording replaced once the session starts.
record_deleted | record_disk_full)
    need_tmux
    rec="$work/session.scn"
    if [[ $case_name == record_disk_full ]]; then
        mkdir "$work/small"
        mount -t tmpfs -o size=64k tmpfs "$work/small" 2>/dev/null ||
            skip "cannot mount a small tmpfs to fill (it takes root)"
        mounted="$work/small"
        rec="$work/small/session.scn"
    fi
    printf '# A session of vornhelm 0.1.0 recorded on 2000-01-01 00:00:00 UTC\nseed 1\nstart\n' >"$rec"
    play_in_pane --seed 7 --record "$rec"
    wait_screen 'Accept' "the consent panel"
    grep -q '^seed 7$' "$rec" || fail "the earlier recording was not replaced: $(head -3 "$rec")"
    grep -q '2000-01-01' "$rec" && fail "the earlier recording's header is still there"
    if [[ $case_name == record_deleted ]]; then
        rm "$rec"
        why="was deleted while the game ran"
        tmuxc send-keys -t game F12
    else
        # In the profile the save holds every first-run key, so each report is a few pages.
        tmuxc send-keys -t game Enter
        wait_screen 'Name: \[' "the profile's name field" 60
        dd if=/dev/zero of="$work/small/fill" bs=4096 >/dev/null 2>&1
        why="failed: No space left on device"
        # The room left in the file's last page may take a report or two; one at a time, each
        # toast waited out, until one meets the full disk.
        for _ in $(seq 8); do
            tmuxc send-keys -t game F12
            wait_screen 'Bug report saved|No bug report saved' "F12's toast"
            screen | grep -q 'No bug report saved' && break
            wait_gone_from_screen 'Bug report saved' "F12's toast to go"
        done
    fi
    wait_screen 'No bug report saved: the recording' "F12 saying the recording stopped"
    tmuxc send-keys -t game C-c
    wait_status
    [[ "$(cat "$work/status")" == 1 ]] || fail "play exited $(cat "$work/status") after the recording stopped"
    grep -q "the recording stopped early: .*$why" "$work/after" ||
        fail "the quit does not say the recording stopped: $(cat "$work/after")"
    if [[ $case_name == record_disk_full ]]; then
        [[ "$(tail -c 1 "$rec" | od -An -tx1)" == " 0a" ]] || fail "the recording ends mid-line: $(tail -c 80 "$rec")"
        rm -f "$work/small/fill"
        vh run "$rec"
        expect_status 0 "replaying what the recording holds"
        [[ "$out" == *"0 failed"* ]] || fail "the replay: $out"
    fi
    ;;

# A picture that cannot be written whole (its folder a small tmpfs, filled; mounted as root)
# is a failed check naming the reason, the run goes on to its end, and no half picture stays.
snapshot_disk_full)
    mkdir "$work/small"
    mount -t tmpfs -o size=64k tmpfs "$work/small" 2>/dev/null || skip "cannot mount a small tmpfs to fill (it takes root)"
    mounted="$work/small"
    pictures=(picture.txt)
    [[ -x "$(dirname "$program")/libexec/vornhelm" ]] && pictures+=(picture.png)
    for picture in "${pictures[@]}"; do
        printf 'start\nframe\nsnapshot %s\nexpect scene Splash\n' "$picture" >"$work/small/pictures.scn"
        dd if=/dev/zero of="$work/small/fill" bs=4096 >/dev/null 2>&1
        vh run "$work/small/pictures.scn"
        expect_status 1 "a $picture on a full disk"
        expect_err "the snapshot $work/small/$picture written whole" "a $picture on a full disk"
        expect_err "No space left on device" "a $picture on a full disk"
        [[ "$out" == *"1 passed, 1 failed"* ]] || fail "the run did not go on past the failed picture: $out"
        [[ ! -e "$work/small/$picture" ]] || fail "half a $picture was left: $(stat -c %s "$work/small/$picture") bytes"
        rm -f "$work/small/fill"
    done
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
# tester's terminal raw; a trigger or a CHECK is refused as foreign; a `once` typed as the text
# "1" keeps the progress; a value of the other type is logged and marked in the dump.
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

    # Schema the game does not make, which could drop or refuse its writes while commits succeed.
    foreign_schema=(
        'CREATE TRIGGER keep BEFORE UPDATE ON prefs BEGIN SELECT RAISE(IGNORE); END;|it holds a trigger "keep" the game does not make'
        "DROP TABLE prefs; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY CHECK (value <> 0)) STRICT;|its prefs table has a CHECK constraint the game does not make")
    for entry in "${foreign_schema[@]}"; do
        rm -f "$save" "$save-wal" "$save-shm"
        plant "${entry%%|*}"
        before=$(sha256sum <"$save")
        vh run "$work/fresh.scn" --save "$save"
        expect_status 2 "a save with: ${entry%%|*}"
        expect_err "is damaged or is not a Vornhelm save (${entry#*|})" "a save with: ${entry%%|*}"
        [[ "$(sha256sum <"$save")" == "$before" ]] || fail "the refused save was changed"
    done

    # "once" typed as the text "1": the player's progress stays, and the log says how it was read.
    rm -f "$save" "$save-wal" "$save-shm"
    script again 'store int policy 1\nstore string once "1"\nstore int gems 5000\nstore string name "Kestrel"\nstart\nuntil scene MainMenu within 10\nframe\nexpect store gems = 5000\nexpect store name = "Kestrel"\nexpect log "SAVE: key \\"once\\" in * holds the text \\"1\\" where the game reads an integer; the game reads it as 1*" = 1\ndump\n'
    vh run "$work/again.scn" --save "$save"
    expect_status 0 "a run on a save whose once is a text"
    grep -q 'read as the other type' "$work/out" && fail "the dump marks a key read as its number: $out"
    script other 'store int policy 1\nstore string once "yes"\nstart\nuntil scene MainMenu within 10\nframe\nexpect log "SAVE: key \\"once\\" in * holds a text where the game reads an integer*" = 1\ndump\n'
    rm -f "$save" "$save-wal" "$save-shm"
    vh run "$work/other.scn" --save "$save"
    expect_status 0 "a run on a save whose once is a word"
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
