# A thin front over CMake: `make run`, `make test`, `make deb`, `make install`, `make bench`,
# `make clean`. Each target first runs scripts/deps, which installs what that target needs.
BUILD ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
PREFIX ?= /usr/local
DESTDIR ?=
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CTEST_FLAGS ?= --output-on-failure -j $(JOBS)
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1

.PHONY: all build run test test-plain test-asan format format-check install uninstall deb clean \
  fuzz fuzz-ci bench

# Configures a build directory, or configures it again (quick when nothing changed). A configure
# that fails takes its cache with it, so that the next run starts afresh. The generator is chosen
# only for a new directory. $(1): the directory, $(2): options.
configure = if [ -f $(1)/CMakeCache.txt ]; then generator=; else generator='$(GENERATOR)'; fi; \
  cmake -S . -B $(1) $$generator $(2) || { rm -rf $(1)/CMakeCache.txt $(1)/CMakeFiles; exit 1; }

all: build

build:
	@scripts/deps program
	@$(call configure,$(BUILD),)
	cmake --build $(BUILD) -j $(JOBS)

# Only the program: no GoogleTest needed, no tests or benchmark built.
run:
	@scripts/deps program
	@$(call configure,$(BUILD),)
	cmake --build $(BUILD) -j $(JOBS) --target tintora
	./$(BUILD)/tintora

# The format check, the tests, the tests again under the sanitizers; then what was skipped and
# the counts. A failing step does not hide the later ones; the exit status says if any failed.
test:
	@scripts/deps program tests
	@$(call configure,$(BUILD),-DTINTORA_TESTS=ON)
	cmake --build $(BUILD) -j $(JOBS)
	@$(call configure,$(ASAN_BUILD),-DCMAKE_BUILD_TYPE=Debug -DTINTORA_SANITIZE=ON \
	  -DTINTORA_TESTS=ON -DTINTORA_BENCH=OFF)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	@status=0; \
	$(MAKE) --no-print-directory format-check || status=1; \
	( cd $(BUILD) && ctest $(CTEST_FLAGS) ) || status=1; \
	( cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest $(CTEST_FLAGS) ) || status=1; \
	echo; scripts/test-summary $(BUILD) $(ASAN_BUILD); exit $$status

test-plain:
	@scripts/deps program tests
	@$(call configure,$(BUILD),-DTINTORA_TESTS=ON)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest $(CTEST_FLAGS)

test-asan:
	@scripts/deps program tests
	@$(call configure,$(ASAN_BUILD),-DCMAKE_BUILD_TYPE=Debug -DTINTORA_SANITIZE=ON \
	  -DTINTORA_TESTS=ON -DTINTORA_BENCH=OFF)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest $(CTEST_FLAGS)

# The sources are found in the tree itself, so that the check works without .git too.
SOURCES = $(shell find src tests bench -name '*.cpp' -o -name '*.h' 2>/dev/null | LC_ALL=C sort)
FORMAT_REPORT = $(BUILD)/format-check.txt

format:
	clang-format -i $(SOURCES) </dev/null

# Writes its outcome to $(FORMAT_REPORT) too, for the summary of `make test`.
format-check:
	@mkdir -p $(BUILD); \
	if ! command -v clang-format >/dev/null 2>&1; then \
	  echo "format: not checked: clang-format is not installed" | tee $(FORMAT_REPORT); \
	elif [ -z "$(SOURCES)" ]; then \
	  echo "format: not checked: no sources found" | tee $(FORMAT_REPORT); \
	elif clang-format --dry-run -Werror $(SOURCES) </dev/null; then \
	  echo "format: ok ($(words $(SOURCES)) files)" | tee $(FORMAT_REPORT); \
	else \
	  echo "format: FAILED: run make format" | tee $(FORMAT_REPORT); exit 1; \
	fi

install:
	@scripts/deps program
	@$(call configure,$(BUILD),)
	cmake --build $(BUILD) -j $(JOBS) --target tintora
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	rm -f $(DESTDIR)$(PREFIX)/bin/tintora $(DESTDIR)$(PREFIX)/share/man/man1/tintora.1

# The Debian package, built by CPack in $(BUILD) and checked by lintian.
deb:
	@scripts/deps deb
	@$(call configure,$(BUILD),)
	cmake --build $(BUILD) -j $(JOBS) --target tintora
	cd $(BUILD) && cpack -G DEB
	@deb=$$(ls -t $(BUILD)/tintora_*.deb | head -n 1); \
	lintian --fail-on error "$$deb" && echo "deb: $$deb"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)

# Fuzzing with libFuzzer (clang only), in a build of its own. Each target runs FUZZ_SECONDS from
# its seed corpus in tests/fuzz; new inputs go to $(FUZZ_BUILD)/corpus, crashes and hangs to
# $(FUZZ_BUILD)/findings. A finding stops with a non-zero exit.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz_run = mkdir -p $(FUZZ_BUILD)/corpus/$(1) $(FUZZ_BUILD)/findings/$(1) && \
  $(FUZZ_BUILD)/tests/fuzz/fuzz_$(1) -max_total_time=$(FUZZ_SECONDS) -max_len=$(2) \
  -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 $(3) \
  -artifact_prefix=$(FUZZ_BUILD)/findings/$(1)/ $(FUZZ_BUILD)/corpus/$(1) tests/fuzz/corpus_$(1)

fuzz:
	@scripts/deps program
	@export CC=clang CXX=clang++; $(call configure,$(FUZZ_BUILD),-DTINTORA_FUZZ=ON -DTINTORA_TESTS=OFF \
	  -DTINTORA_BENCH=OFF)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_decoder fuzz_answers fuzz_color_set
	$(call fuzz_run,decoder,512,-dict=tests/fuzz/decoder.dict)
	$(call fuzz_run,answers,512,-dict=tests/fuzz/decoder.dict)
	$(call fuzz_run,color_set,128,)

fuzz-ci:
	$(MAKE) fuzz FUZZ_SECONDS=15

# The benchmark (bench/README.md): Tintora built as `make run` and the package build it, in a
# build directory of its own, run in a pseudo-terminal against the curses floor, the terminfo floor, the raw limit and the peers
# (dialog and whiptail, installed where that can be done); prints three tables. Options for the
# driver go in BENCH_FLAGS, e.g. `make bench BENCH_FLAGS="--runs 20"`.
bench:
	@scripts/deps program
	@scripts/deps bench
	@$(call configure,$(BENCH_BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTORA_TESTS=OFF \
	  -DTINTORA_BENCH=ON)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target tintora tintora_bench curses_floor \
	  terminfo_floor raw_limit
	$(BENCH_BUILD)/bench/tintora_bench --tintora $(BENCH_BUILD)/tintora \
	  --floor $(BENCH_BUILD)/curses_floor --terminfo $(BENCH_BUILD)/bench/terminfo_floor \
	  --raw $(BENCH_BUILD)/bench/raw_limit $(BENCH_FLAGS)
