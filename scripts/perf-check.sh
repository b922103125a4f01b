#!/usr/bin/env bash
# The frame-cost regression check: builds the release preset (build-release/), counts the
# instructions of every scenario of bench/counts/frame_counts.cpp under callgrind, and
# compares each with bench/baseline/frame_counts.txt. It fails when a scenario's
# instructions per frame, or its heap allocations per frame, rise more than 20% (from
# none, any allocation is a rise); it only notes a fall. Instruction counts do not move
# with the machine's load, so the check is sound on a busy CI machine.
#
#   scripts/perf-check.sh                   check against the baseline
#   scripts/perf-check.sh --update          count and write the baseline anew
#   scripts/perf-check.sh --baseline FILE   check against another baseline file
#
# Counts depend on the compiler and its flags: the baseline records the compiler, and a
# different one gives a warning (the check still runs). Each scenario runs in a process of
# its own, several at once (JOBS, default nproc).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

readonly kMaxRise=20
baseline=bench/baseline/frame_counts.txt
update=0
while [[ $# -gt 0 ]]; do
    case "$1" in
        --update) update=1 ;;
        --baseline)
            [[ $# -ge 2 ]] || { echo "perf-check: --baseline needs a file" >&2; exit 2; }
            baseline="$2"
            shift
            ;;
        -h | --help)
            sed -n '2,15p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
            exit 0
            ;;
        *)
            echo "perf-check: unknown argument $1 (see --help)" >&2
            exit 2
            ;;
    esac
    shift
done

command -v valgrind >/dev/null || { echo "perf-check: valgrind is not installed (scripts/install-deps.sh)" >&2; exit 2; }
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
start=$SECONDS

echo "perf-check: building the release preset (build-release/)"
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target frame_counts >/dev/null
program=build-release/bench/frame_counts
[[ -x "$program" ]] || { echo "perf-check: $program was not built (are valgrind's headers installed?)" >&2; exit 2; }

# The compiler by CMake's name for it and its own version line ("GNU (Debian 12.2.0-14) 12.2.0"):
# the program name in that line is only whatever c++ links to.
compiler_path="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' build-release/CMakeCache.txt)"
compiler_id="$(sed -n 's/^set(CMAKE_CXX_COMPILER_ID "\(.*\)")$/\1/p' build-release/CMakeFiles/*/CMakeCXXCompiler.cmake | head -n 1)"
compiler="${compiler_id:-c++} $("$compiler_path" --version | head -n 1 | cut -d' ' -f2-)"
flags="$(sed -n 's/^CMAKE_CXX_FLAGS_RELEASE:[A-Z]*=//p' build-release/CMakeCache.txt)"
tool="$(valgrind --version)"

# The counted processes see the same arguments and an empty environment wherever the check
# runs: paths relative to the repository, of fixed length, and no variables. The stack's
# start moves with the size of both, and glibc's string routines count differently with
# it (up to 0.7% of a menu frame with a 5 kB variable added).
work=build-release/perf-check
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
valgrind_path="$(command -v valgrind)"

"$program" --list >"$work/names"
# Run by xargs through `bash -c`, which shellcheck cannot follow.
# shellcheck disable=SC2317
count_one() {
    local valgrind="$1" program="$2" work="$3" index="$4" name="$5"
    local dir
    dir="$work/$(printf '%03d' "$index")"
    mkdir -p "$dir"
    if ! env -i "$valgrind" --tool=callgrind --collect-atstart=no --instr-atstart=no \
        --callgrind-out-file="$dir/callgrind.out" \
        "$program" --only "$name" --callgrind-out "$dir/callgrind.out" \
        >"$dir/out" 2>"$dir/err"; then
        echo "perf-check: $name failed under callgrind:" >&2
        grep -v '^==' "$dir/err" >&2 || true
        return 1
    fi
}
export -f count_one
echo "perf-check: counting $(wc -l <"$work/names") scenarios under callgrind ($jobs at a time)"
# shellcheck disable=SC2016  # the positional parameters are bash -c's own
if ! nl -ba -w1 -s' ' "$work/names" |
    xargs -P "$jobs" -L 1 bash -c 'count_one "$0" "$1" "$2" "$3" "$4"' "$valgrind_path" "$program" "$work"; then
    exit 1
fi
# The scenarios' lines in the program's order, without the per-process headers.
current="$work/current"
while read -r index _; do
    grep -v '^#' "$work/$(printf '%03d' "$index")/out"
done < <(nl -ba -w1 -s' ' "$work/names") >"$current"

if [[ $update -eq 1 ]]; then
    mkdir -p "$(dirname "$baseline")"
    {
        echo "# Instructions and heap allocations per frame of each scenario of"
        echo "# bench/counts/frame_counts.cpp, counted under callgrind, one scenario per process."
        echo "# Build: the release preset (build-release/, CMAKE_BUILD_TYPE=Release: $flags)."
        echo "# Refresh: scripts/perf-check.sh --update (after a change that is meant to cost more"
        echo "# or less, or with another compiler); the check fails on a rise of more than $kMaxRise%."
        echo "# compiler: $compiler"
        echo "# valgrind: $tool"
        echo "# scenario                instr/frame     allocs frames"
        cat "$current"
    } >"$baseline"
    echo "perf-check: wrote $baseline ($(wc -l <"$current") scenarios) in $((SECONDS - start)) s"
    exit 0
fi

[[ -f "$baseline" ]] || { echo "perf-check: no baseline $baseline; make one with --update" >&2; exit 2; }
base_compiler="$(sed -n 's/^# compiler: //p' "$baseline")"
if [[ "$base_compiler" != "$compiler" ]]; then
    echo "perf-check: WARNING: the baseline was counted with '$base_compiler', this build uses '$compiler';"
    echo "perf-check: WARNING: counts differ between compilers, so a rise may be the compiler's."
fi
base_tool="$(sed -n 's/^# valgrind: //p' "$baseline")"
if [[ "$base_tool" != "$tool" ]]; then
    echo "perf-check: WARNING: the baseline was counted with $base_tool, this is $tool."
fi

# Compares the run with the baseline; prints one row per scenario and exits 1 on a rise.
awk -v max="$kMaxRise" -v base_file="$baseline" '
    function rise(now, was) {
        if (was == 0) return now > 0 ? "inf" : 0
        return (now - was) * 100 / was
    }
    function pct(r) { return r == "inf" ? "new" : sprintf("%+.1f%%", r) }
    BEGIN {
        while ((getline line < base_file) > 0) {
            if (line ~ /^#/ || line ~ /^[ \t]*$/) continue
            split(line, f)
            instr[f[1]] = f[2]; allocs[f[1]] = f[3]; order[++n] = f[1]
        }
        printf "%-22s %14s %14s %8s %12s %10s\n", "scenario", "baseline", "now", "change", "allocs base", "allocs now"
    }
    /^#/ { next }
    {
        name = $1; seen[name] = 1
        if (!(name in instr)) {
            printf "%-22s %14s %14s %8s %12s %10s  not in the baseline\n", name, "-", $2, "", "-", $3
            next
        }
        ri = rise($2, instr[name]); ra = rise($3, allocs[name])
        verdict = ""
        if (ri == "inf" || ri > max) { verdict = "  INSTRUCTIONS ROSE"; failed++ }
        if (ra == "inf" || ra > max) { verdict = verdict "  ALLOCATIONS ROSE"; failed++ }
        if (verdict == "" && ri != "inf" && ri < -max) verdict = "  fell: --update keeps the gain"
        printf "%-22s %14d %14d %8s %12.2f %10.2f%s\n", name, instr[name], $2, pct(ri), allocs[name], $3, verdict
    }
    END {
        for (i = 1; i <= n; i++) if (!(order[i] in seen)) printf "%-22s missing from this run\n", order[i]
        if (failed) {
            printf "perf-check: FAILED: %d figure(s) rose more than %d%% over %s\n", failed, max, base_file
            exit 1
        }
        printf "perf-check: every scenario within %d%% of %s\n", max, base_file
    }
' "$current" || status=$?
echo "perf-check: took $((SECONDS - start)) s"
exit "${status:-0}"
