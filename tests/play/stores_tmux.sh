#!/usr/bin/env bash
# End-to-end at the smallest terminal the game takes (80 x 24): `vornhelm play` with a
# fresh save in a detached tmux pane, read with capture-pane as a player reads it.
#   1. Every card of the costume studio, kind by kind: the item's number, its price on the
#      Buy button and the videos still needed on the Watch button are all on screen,
#      whole, and equal to the game's price table; every gun of the gun store with its
#      locked label "(videos) G price" equal to the gun table, its name whole. With no
#      gems every price is crossed (✗), in the studio, the gun store and the shop; with
#      gems, the ones they pay for are not. Nothing on the gun store or in the mission's
#      status strip is abbreviated ("[Previous gun]", "[Pause]").
#   2. No screen on the way (main screen, profile, settings, studio, gun store, vehicle
#      store, shop tabs, daily rewards) shows an object's or a sprite's name.
#   3. The drawn character: with gems in the save, a preview and then a purchase of a
#      shirt, a cap and glasses each change the figure in the studio at once, and the main
#      screen's character wears what was bought.
# Usage: stores_tmux.sh PATH/TO/vornhelm. Exit 0 passed, 1 failed, 77 skipped (no tmux).
set -u

program=${1:?usage: stores_tmux.sh PATH/TO/vornhelm}
# The tmux helpers the play tests share (tests/play/tmux_lib.sh).
# shellcheck source=tests/play/tmux_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"
need tmux "the end-to-end store test needs it"
if ! command -v python3 >/dev/null 2>&1; then
    echo "SKIP: python3 is needed to give the save its gems"
    exit 77
fi
one_pane_test stores

fail() {
    echo "FAIL: $*"
    echo "---- screen ----"
    screen
    exit 1
}

# Object and sprite names as the scene builders write them, and the shaded blocks with
# a name in them that pictures used to be.
internal='[A-Z][a-z]+(Panel|Button|Img|Txt|Text|Counter|Offer|Toggle|Field|Stand|Changer)\b|\b[a-z]+_[a-z0-9_]+\b|\b(avatar|vehicle|gun|cutscene) [0-9a-z]|░[a-z]'
no_internal_names() {
    local where=$1 found
    found=$(screen | grep -oE -- "$internal" | head -3 | tr '\n' ' ')
    [[ -z "$found" ]] || fail "$where shows internal names: $found"
}

main_screen='\[ *Play *\]|> *Play *<'
start() {
    tmuxc new-session -d -s "$session" -x 80 -y 24 \
        "env XDG_STATE_HOME='$work/state' XDG_CONFIG_HOME='$work/config' '$program' play --save '$work/save.sqlite3'; exec sleep 600"
}

# ---- A new player ------------------------------------------------------------------
start
# The first screen that asks something: the consent, a name, or the main screen itself
# (a loading screen may come before any of them).
wait_for '[Pp]rivacy|Name: \[|\[ *Play *\]|> *Play *<' "the consent, the name or the main screen"
if shows '[Pp]rivacy'; then
    wait_for 'Accept' "the consent panel's Accept button"
    press Accept
fi
deadline=$((SECONDS + hang))
while ((SECONDS < deadline)); do
    close_ads
    if shows 'Name: \['; then
        press 'Name:'
        send -l Tester
        send Enter
        press Save
        break
    fi
    shows "$main_screen" && break
    sleep 0.1
done
wait_for "$main_screen" "the main screen"
no_internal_names "the main screen"

# ---- 1. The studio's cards against the price table -----------------------------------
# kind button | item word | "price/videos" of each index, in order
tables=(
    "Shirts|Shirt|5/3 10/5 15/6 25/7 40/10 50/10 70/10 100/10 200/10 400/10 600/10 800/10 1000/10"
    "Bottoms|Bottom|5/2 10/3 15/4 25/5 40/7 50/9 70/10 100/10 200/10 400/10 600/10"
    "Caps|Cap|5/1 10/2 15/3 25/5 40/7 50/9 70/10 100/10 200/10 400/10 600/10 800/10"
    "Glasses|Glasses|30/3 70/5 150/7 300/10"
    "Shoes|Shoes|5/3 10/5 15/7 25/10 40/10 50/10 70/10"
    "Gloves|Gloves|200/5"
)
press Wardrobe
wait_for 'Costume studio' "the costume studio"
for entry in "${tables[@]}"; do
    IFS='|' read -r kind word prices <<<"$entry"
    press "$kind"
    wait_for "\\[ *$word 1 *\\]|> *$word 1 *<" "the first card of $kind"
    i=1
    for pv in $prices; do
        price=${pv%/*}
        videos=${pv#*/}
        # The item's word may be abbreviated as a word ("Bott."); the numbers never.
        # With no gems, every price is crossed.
        card="[[>] *${word:0:3}[a-z]*\\.? $i *[]<] ?[[>] *✗ ?Buy $price *[]<] ?[[>] *Watch $videos *[]<]"
        shows "$card" || fail "$kind: card $i does not read '$word $i', '✗ Buy $price', 'Watch $videos'"
        i=$((i + 1))
    done
    # No card more than the table has.
    shows "[[>] *$word $i *[]<]" && fail "$kind: a card $i beyond the price table"
    no_internal_names "the studio's $kind"
done
press Back
wait_for "$main_screen" "the main screen after the studio"

# ---- The gun store's locked labels against the gun table -----------------------------
press Play
wait_for 'Choose a mode' "the mode choice"
press Battleground
wait_for 'Gun store' "the gun store"
for gun in "MiniGun" "Sniper (10) G50" "M4 (10) G60" "Machine Gun (15) G150" "AK 47 (10) G40" \
    "Aug (10) G100" "Val (10) G80" "Rifle (15) G120"; do
    # The name and the numbers whole; a gun for sale crossed, as there are no gems yet.
    escaped=${gun//(/\\(}
    escaped=${escaped//)/\\)}
    mark='✗ '
    [[ $gun == MiniGun ]] && mark=''
    shows "[[>] *${mark}${escaped}( locked)? *[]<]" || fail "the gun store does not show '${mark}$gun' whole"
done
shows '\[ *Previous gun *\]' || fail "the gun store's Previous gun is not whole"
shows '[[>] *Next gun *[]<]' || fail "the gun store's Next gun is not whole"
for _ in $(seq 1 8); do
    no_internal_names "the gun store"
    shows '[A-Za-z]\.' && fail "the gun store abbreviates a label"
    press 'Next gun'
done
# A mission at 80 x 24: the status strip and its Pause button whole.
press Start
wait_for 'Skip' "the cut scene's Skip button"
press Skip
wait_for '^HP [0-9]+' "the mission's status strip"
wait_for '\[Pause\]' "the mission's Pause button, whole"
shows 'Pau\.' && fail "the mission abbreviates its Pause button"
screen | head -1 | grep -q 'Grenade [0-9]' || fail "the status strip's first row lost its grenades"
send p
wait_for 'Home' "the pause panel"
press Home
wait_for "$main_screen" "the main screen after the mission"
press Play
wait_for 'Choose a mode' "the mode choice"
press Battleground
wait_for 'Gun store' "the gun store"
press Back
wait_for "$main_screen" "the main screen after the gun store"

# ---- 2. The other screens show no internal names -------------------------------------
for visit in "Vehicles|Vehicle store" "Profile|Your name" "Daily|Daily Rewards" "Set|Graphics quality"; do
    entry=${visit%%|*}
    title=${visit#*|}
    press "$entry"
    wait_for "$title" "$title"
    sleep 0.5
    no_internal_names "$title"
    press Back
    wait_for "$main_screen" "the main screen after $title"
done
press Shop
wait_for 'Watch a video' "the shop"
shows '✗ 50 gems' || fail "the shop's grenades do not say fifty gems are more than the player has"
shows '\[ *✗ Buy *\]' || fail "the shop's Buy buttons are not crossed with no gems"
for tab in Items Cash Gems; do
    press "$tab"
    sleep 0.3
    no_internal_names "the shop's $tab tab"
done
press Back
wait_for "$main_screen" "the main screen after the shop"

# ---- 3. The drawn character -------------------------------------------------------
send C-c
game_gone() { ! pgrep -f -- "play --save $work/save.sqlite3" >/dev/null; }
wait_until "the game to quit on Ctrl-C" game_gone
tmuxc kill-session -t "$session" 2>/dev/null
python3 - "$work/save.sqlite3" <<'EOF' || fail "could not give the save its gems"
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT OR REPLACE INTO prefs (key, value) VALUES ('gems', 1000)")
db.commit()
EOF
start
wait_for "$main_screen" "the main screen again"

# The figure: its head "(e-e)" or "(o o)", the cap over it, the shirt on the row under it.
# Prints "cap|eyes|shirt" as the cells show them.
figure() {
    screen | python3 -c '
import re, sys
rows = sys.stdin.read().split("\n")
for r in range(1, len(rows) - 1):
    m = re.search(r"\([^ ()][ -][^ ()]\)", rows[r])
    if m:
        c = m.start()
        cell = lambda row, at: (rows[row] + " " * 80)[at:at + 3]
        print(cell(r - 1, c + 1) + "|" + cell(r, c + 1) + "|" + cell(r + 1, c + 1))
        break
'
}
part() { figure | cut -d'|' -f"$1"; }
part_is_not() { [[ "$(part "$1")" != "$2" ]]; }

press Wardrobe
wait_for 'Costume studio' "the costume studio"
figure_drawn() { [[ -n "$(figure)" ]]; }
wait_until "a figure drawn in the studio" figure_drawn
# A thousand gems pay for every shirt: none is crossed now.
shows '✗ ?Buy' && fail "a shirt is still crossed with a thousand gems"
check_change() {  # KIND-BUTTON WORD FIELD PREVIEW BUY-PRICE BUY-INDEX
    local kind=$1 word=$2 field=$3 preview=$4 price=$5
    press "$kind"
    wait_for "\\[ *$word 1 *\\]|> *$word 1 *<" "the $kind cards"
    local bare previewed bought
    bare=$(part "$field")
    press "$word $preview"
    wait_until "previewing $word $preview to change the figure ($bare)" part_is_not "$field" "$bare"
    previewed=$(part "$field")
    press "Buy $price"
    wait_until "buying the $word for $price to change the figure ($previewed)" part_is_not "$field" "$previewed"
    bought=$(part "$field")
    wait_for "Purchased|Claimed" "the bought $word's card to say so"
    printf -v "worn_$field" '%s' "$bought"
}
check_change Shirts Shirt 3 2 25
check_change Caps Cap 1 2 40
check_change Glasses Glasses 2 1 70
press Back
wait_for "$main_screen" "the main screen after buying"
wears_bought() { [[ "$(part 3)" == "$worn_3" && "$(part 1)" == "$worn_1" && "$(part 2)" == "$worn_2" ]]; }
wait_until "the main screen's character in what was bought" wears_bought
[[ "$(part 3)" == "$worn_3" ]] || fail "the main screen's character does not wear the bought shirt ($(part 3) vs $worn_3)"
[[ "$(part 1)" == "$worn_1" ]] || fail "the main screen's character does not wear the bought cap ($(part 1) vs $worn_1)"
[[ "$(part 2)" == "$worn_2" ]] || fail "the main screen's character does not wear the bought glasses ($(part 2) vs $worn_2)"

echo "PASS: every card and gun reads as the tables say; the figure wears what is previewed and bought"
exit 0
