#!/usr/bin/env bash
# The long form of the crash-durability soak: many more kills than the CI form's 100, on one
# save that keeps growing (a new one only after a failure). Each failure names its seed and
# kill number; the program's last line is the summary.
#
#   tests/durability/soak.sh [BUILD_DIR] [KILLS] [SEED]     (defaults: build 1000 20300101)
#
# VORNHELM_SOAK_VERBOSE=1 in the environment adds one line per kill: its aim and where it landed.
set -euo pipefail

build=${1:-build}
kills=${2:-1000}
seed=${3:-20300101}
program="$build/tests/durability/durability_tests"
if [[ ! -x $program ]]; then
    echo "soak: $program is missing; build the durability_tests target in $build first" >&2
    exit 2
fi
start=$SECONDS
status=0
VORNHELM_SOAK_KILLS=$kills VORNHELM_SOAK_SEED=$seed "$program" --gtest_filter='DurabilitySoak.*' || status=$?
echo "soak: $kills kills, seed $seed, $((SECONDS - start)) s, exit status $status"
exit "$status"
