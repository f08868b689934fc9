# A thin front over CMake: `make`, `make run`, `make test`, `make install`, `make clean`.
BUILD ?= build
ASAN_BUILD ?= build-asan
PREFIX ?= /usr/local
DESTDIR ?=
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CTEST_FLAGS ?= --output-on-failure -j $(JOBS)

.PHONY: all build run test test-plain test-asan format format-check install uninstall clean \
  fuzz fuzz-ci

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_INSTALL_PREFIX=$(PREFIX)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/tintora

test: format-check test-plain test-asan

test-plain: build
	cd $(BUILD) && ctest $(CTEST_FLAGS)

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DTINTORA_SANITIZE=ON \
	  -DTINTORA_BENCH=OFF

test-asan: $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest $(CTEST_FLAGS)

SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

format:
	clang-format -i $(SOURCES)

format-check:
	@if command -v clang-format >/dev/null 2>&1; then \
	  clang-format --dry-run -Werror $(SOURCES) && echo "format: ok"; \
	else echo "format: clang-format not installed, check skipped"; fi

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	rm -f $(DESTDIR)$(PREFIX)/bin/tintora $(DESTDIR)$(PREFIX)/share/man/man1/tintora.1

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) build-bench

# Fuzzing with libFuzzer (clang only), in a build of its own. Each target runs FUZZ_SECONDS from
# its seed corpus in tests/fuzz; new inputs go to $(FUZZ_BUILD)/corpus, crashes and hangs to
# $(FUZZ_BUILD)/findings. A finding stops with a non-zero exit.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz_run = mkdir -p $(FUZZ_BUILD)/corpus/$(1) $(FUZZ_BUILD)/findings/$(1) && \
  $(FUZZ_BUILD)/tests/fuzz/fuzz_$(1) -max_total_time=$(FUZZ_SECONDS) -max_len=$(2) \
  -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 $(3) \
  -artifact_prefix=$(FUZZ_BUILD)/findings/$(1)/ $(FUZZ_BUILD)/corpus/$(1) tests/fuzz/corpus_$(1)

$(FUZZ_BUILD)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(GENERATOR) -DTINTORA_FUZZ=ON \
	  -DTINTORA_TESTS=OFF -DTINTORA_BENCH=OFF

fuzz: $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_decoder fuzz_color_set
	$(call fuzz_run,decoder,512,-dict=tests/fuzz/decoder.dict)
	$(call fuzz_run,color_set,128,)

fuzz-ci:
	$(MAKE) fuzz FUZZ_SECONDS=15

# The benchmark (bench/README.md): Tintora built optimized in a build of its own, run in a
# pseudo-terminal against the curses floor and the raw limit; prints one table. Options for the
# driver go in BENCH_FLAGS, e.g. `make bench BENCH_FLAGS="--runs 20"`.
.PHONY: bench
bench:
	cmake -S . -B build-bench $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DTINTORA_TESTS=OFF \
	  -DTINTORA_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target tintora tintora_bench curses_floor raw_limit
	build-bench/bench/tintora_bench --tintora build-bench/tintora \
	  --floor build-bench/bench/curses_floor --raw build-bench/bench/raw_limit $(BENCH_FLAGS)
