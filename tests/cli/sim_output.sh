#!/usr/bin/env bash
# `vornhelm sim` through the real program: a small run of daily-reward players writes its
# files and prints only the final summary when its output is not a terminal, and draws its
# progress bar when it is (a terminal made by script(1); skipped without it).
#
#   tests/cli/sim_output.sh PROGRAM
set -euo pipefail
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$program" sim --players 3 --days 2 --profile daily --jobs 2 --out "$dir/plain" > "$dir/plain.out"
for file in run.csv days.csv items.csv summary.csv summary.md; do
    [[ -s "$dir/plain/$file" ]] || { echo "no $file written"; exit 1; }
done
grep -q '^daily: 3 players, on day 2 median gems 0, cash 500, levels 1' "$dir/plain.out" ||
    { echo "no final summary:"; cat "$dir/plain.out"; exit 1; }
if grep -q $'\r' "$dir/plain.out" || grep -q '/3 players' "$dir/plain.out"; then
    echo "a progress bar in output that is not a terminal:"
    cat -A "$dir/plain.out"
    exit 1
fi

command -v script > /dev/null || exit 77
script -qec "$program sim --players 3 --days 2 --profile daily --jobs 2 --out $dir/tty" /dev/null > "$dir/tty.out"
grep -q '3/3 players, 6/6 days' "$dir/tty.out" || { echo "no progress bar on a terminal:"; cat -A "$dir/tty.out"; exit 1; }
cmp "$dir/plain/days.csv" "$dir/tty/days.csv"
