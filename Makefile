# The two commands a new checkout needs: `make run` and `make test`.
PRESET ?= $(if $(filter true,$(CI)),ci,dev)
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench bench-run balance asan format format-check tidy tidy-ci clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Without a display the demo round plays headless, prints its progress and writes screenshots.
# Only the game and the content it reads are built: the tests and benchmarks wait for `make test`.
run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target brimwold
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
		$(BUILD_DIR)/brimwold; \
	else \
		bash tests/scenario/run_demo.sh $(BUILD_DIR)/brimwold $(BUILD_DIR)/demo; \
	fi

# `make test LABEL=unit` runs one ctest label alone: unit, content, scenario, render, player_path
# or balance.
test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure --no-tests=error -j $(JOBS) $(if $(LABEL),-L '^$(LABEL)$$')

# The automatic player's seeded runs over every core: clear rates per level and round, scores
# against the targets, run lengths. `make balance RUNS=200 LEVELS=3` plays fewer or longer runs;
# `make balance FRESH=1` plays each run as a fresh install, the first-run tutorial first.
balance: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target brimwold
	@mkdir -p $(BUILD_DIR)/balance/user
	@BRIMWOLD_USER_DIR=$(BUILD_DIR)/balance/user $(BUILD_DIR)/brimwold --headless \
		--balance=$(or $(RUNS),1000) --balance-levels=$(or $(LEVELS),2) $(if $(FRESH),--balance-fresh-install)

# The benchmarks on the release build; the run fails when any figure is over its budget.
# `make bench BENCH_ARGS=--benchmark_filter=Startup` runs some of them.
BENCH_BIN ?= build/release/brimwold_bench
bench: PRESET = release
bench: deps
	@cmake --preset release -DBRIMWOLD_BUILD_BENCH=ON >/dev/null
	@cmake --build build/release -j $(JOBS) --target brimwold_bench
	@$(MAKE) --no-print-directory bench-run

# Runs benchmarks already built, as `make bench` does; its exit code is the benchmarks' own.
bench-run:
	@$(BENCH_BIN) $(BENCH_ARGS)

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build build/asan -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir build/asan --output-on-failure --no-tests=error -j $(JOBS) -LE '^(render|player_path)$$'

format: configure
	@cmake --build $(BUILD_DIR) --target format

format-check: configure
	@cmake --build $(BUILD_DIR) --target format-check

# clang-tidy with the checks of .clang-tidy over every source; `make tidy SINCE=REV` checks only
# what changed since that revision.
tidy: configure
	@bash scripts/tidy.sh $(BUILD_DIR) $(JOBS) $(SINCE)

# CI's share of it, a few minutes: the files that hold every header to the checks, and the .cpp
# files changed since BASE (by default where the branch left main). Needs a built tree.
tidy-ci: build
	@bash scripts/tidy.sh $(BUILD_DIR) $(JOBS) --ci $(BASE)

clean:
	@rm -rf build
