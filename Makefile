# The README's commands. Each wraps a CMake preset (CMakePresets.json), so an IDE or a
# plain `cmake --preset dev` gives the same build. Plain `make` prints the list below.
#
#   make play [SAVE=PATH] [ARGS="..."]   install, build and play in this terminal
#   make test                            install, build and run every test (dev preset)
#   make web / web-test                  the browser build (build-web/) and its checks

SHELL := /bin/bash
.SHELLFLAGS := -eu -o pipefail -c
.DEFAULT_GOAL := help
MAKEFLAGS += --no-print-directory

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SAVE ?=
ARGS ?=
BENCH_ARGS ?=
FUZZ_SECONDS ?= 20
FUZZ_JOBS ?= 4

# Our own source folders, for format and tidy.
SRC_DIRS := engine kit platform game scenes frontend sim cli tests bench web
BENCHES := $(basename $(notdir $(wildcard bench/*.cpp)))

# A test command that ran nothing has not shown anything works.
CTEST_FLAGS := --no-tests=error

asan: export ASAN_OPTIONS = detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1
asan: export UBSAN_OPTIONS = print_stacktrace=1:halt_on_error=1
asan: export LSAN_OPTIONS = suppressions=$(CURDIR)/tests/lsan_suppressions.txt:print_suppressions=0
tsan: export TSAN_OPTIONS = halt_on_error=1:second_deadlock_stack=1

.PHONY: help deps configure build play test release asan tsan soak fuzz bench perf-check window-pictures format format-check tidy tidy-sources clean web web-test web-play

help:
	@echo "Vornhelm: make targets"
	@echo "  make play      install what is missing, build, run build/vornhelm play"
	@echo "                 (SAVE=PATH uses that save file, ARGS=\"...\" adds options)"
	@echo "  make test      install, configure and build the dev preset, run every test"
	@echo "  make build     configure and build the dev preset (build/)"
	@echo "  make release   optimised build (build-release/)"
	@echo "  make asan      build and test under AddressSanitizer + UBSan (build-asan/)"
	@echo "  make tsan      build and test what runs threads under ThreadSanitizer (build-tsan/)"
	@echo "                 (TSAN_TESTS=. TSAN_TARGETS=all: every test)"
	@echo "  make soak      the long kill soak (SOAK_KILLS=1000) and thread soak (SOAK_CALLBACKS=1000000)"
	@echo "  make fuzz      build the fuzzers (clang, build-fuzz/) and run each FUZZ_SECONDS s (default 20)"
	@echo "  make bench     release build, then run every benchmark program"
	@echo "                 (BENCH_ARGS=\"--benchmark_filter=...\" is passed to each)"
	@echo "  make perf-check  instruction counts per frame under callgrind against bench/baseline/"
	@echo "  make format    clang-format our sources in place (format-check only reports)"
	@echo "  make tidy      clang-tidy our sources with build/compile_commands.json"
	@echo "  make web       the browser build (build-web/; its libraries built once into a cache)"
	@echo "  make web-test  the browser build's checks: every scenario script under node against native,"
	@echo "                 and the page in headless chromium"
	@echo "  make web-play  the browser build served on 127.0.0.1 (WEB_PORT=8000): open the address printed"
	@echo "  make clean     remove the build folders"
	@echo "JOBS=$(JOBS) parallel jobs; VORNHELM_SKIP_DEPS=1 skips the package check."

deps:
	@scripts/install-deps.sh

# The dev configuration also feeds clangd, which looks for compile_commands.json at the root.
configure: deps
	cmake --preset dev
	@ln -sfn build/compile_commands.json compile_commands.json

build: configure
	cmake --build --preset dev -j$(JOBS)

play: configure
	cmake --build --preset dev -j$(JOBS) --target vornhelm
	build/vornhelm play $(if $(SAVE),--save "$(SAVE)") $(ARGS)

test: build
	ctest --preset dev $(CTEST_FLAGS)

release: deps
	cmake --preset release
	cmake --build --preset release -j$(JOBS)

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j$(JOBS)
	ctest --preset asan $(CTEST_FLAGS)

# ThreadSanitizer finds races where threads run, so it runs what starts threads: the ad
# networks' callback thread, the phone bridge's, threads the tests start against the save
# store and the game (any test file that makes a std::thread or turns a callback thread
# on), the window's sound (SDL's audio thread), the durability player (the game with its
# ad callbacks on a thread) and every scenario with `ad thread on`. A new test of that
# kind is picked up by those marks; another goes in TSAN_EXTRA_SUITES.
TSAN_TARGETS ?= vornhelm platform_tests engine_tests game_tests storage_tests window_tests durability_tests
TSAN_EXTRA_SUITES := DiskSound Durability[A-Za-z]*
TSAN_FILES = $(shell grep -rlE 'std::(j?thread|async)|setSeparate|setAdCallbackThread' tests --include='*.cpp')
TSAN_SUITE_OF_TEST := s/^TEST(_F|_P)?[(]([A-Za-z0-9_]+),.*/\2/p
TSAN_SUITES = $(sort $(shell sed -nE '$(TSAN_SUITE_OF_TEST)' $(TSAN_FILES)) $(TSAN_EXTRA_SUITES))
TSAN_SCENARIOS = $(basename $(notdir $(shell grep -lE '^ *ad thread on' tests/scenarios/*.scn)))
TSAN_TESTS ?= ^([A-Za-z0-9_]+/)?($(subst $() ,|,$(TSAN_SUITES)))\.|^scenario\.($(subst $() ,|,$(TSAN_SCENARIOS)))$$
tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j$(JOBS) --target $(TSAN_TARGETS)
	ctest --preset tsan $(CTEST_FLAGS) -R '$(TSAN_TESTS)'

# The long forms of two CI tests: a player's process killed at random moments (each kill
# checked against what the save acknowledged), and ad network callbacks from four threads
# while the player shops and plays, under ThreadSanitizer.
SOAK_KILLS ?= 1000
SOAK_SEED ?= 20300101
SOAK_CALLBACKS ?= 1000000
soak: export TSAN_OPTIONS = halt_on_error=1:second_deadlock_stack=1
soak: build
	tests/durability/soak.sh build $(SOAK_KILLS) $(SOAK_SEED)
	cmake --preset tsan
	cmake --build --preset tsan -j$(JOBS) --target game_tests
	VORNHELM_SOAK_CALLBACKS=$(SOAK_CALLBACKS) build-tsan/tests/game/game_tests --gtest_filter='AdsSoak.*'

# Each fuzzer over a copy of its seeds in fuzz/corpus/; any crash, leak or timeout fails.
fuzz: deps
	FUZZ_JOBS=$(FUZZ_JOBS) scripts/fuzz.sh $(FUZZ_SECONDS)

window-pictures: build  ## takes the window's screens as the new reference pictures (after an intended change)
	VORNHELM_UPDATE_PICTURES=1 build/tests/window/window_tests

perf-check: deps
	scripts/perf-check.sh

bench: release
	@for b in $(BENCHES); do \
	    echo "== $$b"; \
	    build-release/bench/$$b $(BENCH_ARGS); \
	done

SRC_FILES = $(shell find $(SRC_DIRS) -type f \( -name '*.cpp' -o -name '*.hpp' \))

format: deps
	clang-format -i $(SRC_FILES)

format-check: deps
	clang-format --dry-run --Werror $(SRC_FILES)

# Any finding fails (.clang-tidy treats warnings as errors). It needs only the configured
# compile_commands.json: no header of ours is generated, so it can run beside the build
# (tidy-sources, which CI starts once `make configure` has run). The build's flags are
# GCC's; clang-tidy reads them with clang, which does not know every GCC warning option
# (-Wno-restrict), so it is told to pass over those. TIDY_FILES=REGEX checks only the
# sources whose path matches (e.g. TIDY_FILES=frontend/window/).
TIDY_FILES ?= $(CURDIR)/($(subst $() ,|,$(strip $(SRC_DIRS))))/
tidy: configure
	@$(MAKE) tidy-sources
tidy-sources:
	@if run-clang-tidy -quiet -p build -j $(JOBS) -extra-arg=-Wno-unknown-warning-option '$(TIDY_FILES)' 2>&1 \
	        | { grep -v -E '^[0-9]+ warnings? generated\.$$' || true; }; then \
	    echo "tidy: no findings"; \
	else \
	    echo "tidy: FAILED; fix each finding above, or keep its line with // NOLINT(check-name): reason"; \
	    exit 1; \
	fi

# The browser build: Debian's emscripten, and libraries built from Debian's sources once
# (scripts/web-deps.sh) into a cache outside the repository.
web:
	@scripts/install-deps.sh --web
	@scripts/web-deps.sh
	cmake --preset web
	cmake --build --preset web -j$(JOBS)

# Its checks compare with the native program, built here too; the page's test drives
# chromium with playwright-core from npm (no browser download).
web-test: web configure
	cmake --build --preset dev -j$(JOBS) --target vornhelm
	cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent
	ctest --preset web $(CTEST_FLAGS)

# The page on this machine only, at the address printed.
WEB_PORT ?= 8000
web-play: web
	@echo "Vornhelm in a browser: http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops the server)"
	python3 -m http.server --bind 127.0.0.1 --directory build-web/page $(WEB_PORT)

clean:
	rm -rf build build-release build-asan build-tsan build-fuzz build-web compile_commands.json
