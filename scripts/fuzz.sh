#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, AddressSanitizer + UBSan) and runs every fuzzer
# for SECONDS_EACH seconds (default 20, the CI's bounded run) over a copy of its seed corpus
# in fuzz/corpus/, which a run never changes. Exits non-zero when any fuzzer finds a crash,
# a leak, a timeout or a memory blow-up, naming the fuzzer and the input that did it.
#
#   scripts/fuzz.sh [SECONDS_EACH] [FUZZER...]     e.g. scripts/fuzz.sh 600 fuzz_save_rows
#
# FUZZ_JOBS=N runs N fuzzers at once (default 1); JOBS=N builds with N jobs (default nproc).
# What a run leaves (the grown corpora, any crashing input, each fuzzer's log) is in
# build-fuzz/fuzz-run/; fuzz/README.md says how to replay an input and keep a new seed.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds="${1:-20}"
shift || true
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || ((seconds < 1)); then
    echo "fuzz.sh: SECONDS_EACH must be a whole number of seconds, not '$seconds'" >&2
    exit 2
fi

# Per fuzzer: the longest input worth trying (bytes), and a dictionary if it has one.
declare -A maxLen=(
    [fuzz_script_parser]=4096
    [fuzz_save_file]=16384
    [fuzz_save_wal]=49152
    [fuzz_save_rows]=1024
    [fuzz_bindings]=1024
    [fuzz_safe_text]=1024
    [fuzz_ui_events]=2048
)
declare -A dict=(
    [fuzz_script_parser]=fuzz/script_parser.dict
)
# A recipe for a save reaches the writes and the reopening only when it is long: no slow
# start from short inputs there.
declare -A extra=(
    [fuzz_save_rows]=-len_control=0
)
all=(fuzz_script_parser fuzz_save_file fuzz_save_wal fuzz_save_rows fuzz_bindings fuzz_safe_text fuzz_ui_events)
targets=("$@")
((${#targets[@]})) || targets=("${all[@]}")
for t in "${targets[@]}"; do
    if [[ -z "${maxLen[$t]:-}" ]]; then
        echo "fuzz.sh: no fuzzer named '$t' (there are: ${all[*]})" >&2
        exit 2
    fi
done

# libFuzzer comes in a package of its own (libclang-rt-14-dev), which clang only recommends.
if ! command -v clang++ >/dev/null ||
    ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
    echo "fuzz.sh: clang++ with libFuzzer is needed: apt-get install clang libclang-rt-14-dev" >&2
    exit 2
fi

echo "::: fuzz: configure and build (build-fuzz/)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${JOBS:-$(nproc 2>/dev/null || echo 2)}"

run="build-fuzz/fuzz-run"
rm -rf "$run"
mkdir -p "$run"

# Leaks count as findings; UBSan stops at the first report, with where it happened.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

fuzzOne() {
    local t="$1"
    local dir="$run/$t"
    mkdir -p "$dir/corpus" "$dir/artifacts"
    cp -R "fuzz/corpus/$t/." "$dir/corpus/"
    local options=(
        -max_total_time="$seconds"
        -max_len="${maxLen[$t]}"
        -timeout=10
        -rss_limit_mb=2048
        -print_final_stats=1
        -artifact_prefix="$dir/artifacts/"
    )
    [[ -n "${dict[$t]:-}" ]] && options+=(-dict="${dict[$t]}")
    [[ -n "${extra[$t]:-}" ]] && options+=("${extra[$t]}")
    local status=0
    "build-fuzz/fuzz/$t" "${options[@]}" "$dir/corpus" >"$dir/log" 2>&1 || status=$?
    local seeds grown
    seeds=$(find "fuzz/corpus/$t" -type f | wc -l)
    grown=$(find "$dir/corpus" -type f | wc -l)
    local runs speed
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n 1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log" | tail -n 1)
    local found=()
    while IFS= read -r -d '' f; do found+=("$f"); done < <(
        find "$dir/artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
            -o -name 'oom-*' \) -print0)
    if ((status != 0)) || ((${#found[@]})); then
        echo "::: $t: FAILED (exit $status); log: $dir/log"
        grep -a -m 5 -E 'ERROR: |^fuzz_[a-z_]+: |SUMMARY: ' "$dir/log" | sed 's/^/:::   /' || true
        for f in "${found[@]}"; do
            echo "::: $t: input: $f"
            echo ":::   replay: build-fuzz/fuzz/$t $f"
        done
        echo failed >"$dir/result"
        return 1
    fi
    echo "::: $t: ok, ${runs:-?} inputs in ${seconds} s (${speed:-?}/s), corpus $seeds -> $grown files"
    echo ok >"$dir/result"
}

for t in "${targets[@]}"; do
    fuzzOne "$t" &
    # Keep at most FUZZ_JOBS fuzzers running.
    while (($(jobs -rp | wc -l) >= ${FUZZ_JOBS:-1})); do wait -n || true; done
done
wait || true

# Each fuzzer leaves its verdict; one that left none died before it could.
status=0
for t in "${targets[@]}"; do
    [[ "$(cat "$run/$t/result" 2>/dev/null)" == ok ]] || status=1
done

if ((status != 0)); then
    echo "::: fuzz: a fuzzer found a fault (see above); fuzz/README.md says how to make it a test"
else
    echo "::: fuzz: every fuzzer ran ${seconds} s without a finding"
fi
exit "$status"
