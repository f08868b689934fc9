# A thin front over CMake's presets (CMakePresets.json, which states each build): `make run`,
# `make test`, `make deb`, `make install`, `make bench`, `make clean`. Each target first runs
# scripts/deps, which installs what that target needs.

# The build directories, as the presets name them.
BUILD := build
ASAN_BUILD := build-asan
BENCH_BUILD := build-bench
FUZZ_BUILD := build-fuzz
PREFIX ?= /usr/local
DESTDIR ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Ninja where it is installed; CMake takes the generator from here only for a new directory.
ifneq ($(shell command -v ninja 2>/dev/null),)
export CMAKE_GENERATOR ?= Ninja
endif

.PHONY: all build run test test-plain test-asan format format-check install uninstall deb clean \
  fuzz fuzz-ci bench

# Configures a preset's build directory, or configures it again (quick when nothing changed). A
# configure that fails takes its cache with it, so that the next run starts afresh.
# $(1): the preset, $(2): its directory.
configure = cmake --preset $(1) || { rm -rf $(2)/CMakeCache.txt $(2)/CMakeFiles; exit 1; }

all: build

build:
	@scripts/deps program
	@$(call configure,default,$(BUILD))
	cmake --build --preset default -j $(JOBS)

# Only the program: no GoogleTest needed, no tests built.
run:
	@scripts/deps program
	@$(call configure,default,$(BUILD))
	cmake --build --preset program -j $(JOBS)
	./$(BUILD)/tintora

# The format check, the tests, the tests again under the sanitizers; then what was skipped and
# the counts. A failing step does not hide the later ones; the exit status says if any failed.
test:
	@scripts/deps program tests
	@$(call configure,tests,$(BUILD))
	cmake --build --preset tests -j $(JOBS)
	@$(call configure,asan,$(ASAN_BUILD))
	cmake --build --preset asan -j $(JOBS)
	@status=0; \
	$(MAKE) --no-print-directory format-check || status=1; \
	ctest --preset tests -j $(JOBS) || status=1; \
	ctest --preset asan -j $(JOBS) || status=1; \
	echo; scripts/test-summary $(BUILD) $(ASAN_BUILD); exit $$status

test-plain:
	@scripts/deps program tests
	@$(call configure,tests,$(BUILD))
	cmake --build --preset tests -j $(JOBS)
	ctest --preset tests -j $(JOBS)

test-asan:
	@scripts/deps program tests
	@$(call configure,asan,$(ASAN_BUILD))
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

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
	@$(call configure,default,$(BUILD))
	cmake --build --preset program -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Removes what `make install` puts under $(DESTDIR)$(PREFIX): the build is installed into a
# scratch directory, and each file its install manifest lists is removed from the real place
# (the manifest names them under the prefix, without DESTDIR). Directories stay: they may hold
# other programs' files.
uninstall:
	@[ -f "$(BUILD)/cmake_install.cmake" ] || \
	  { echo "uninstall: no build in $(BUILD) to list the installed files; run make build" >&2; exit 1; }
	@scratch=$$(mktemp -d) && trap 'rm -rf "$$scratch"' EXIT && \
	DESTDIR="$$scratch" cmake --install "$(BUILD)" --prefix "$(PREFIX)" >/dev/null && \
	while IFS= read -r file || [ -n "$$file" ]; do \
	  rm -fv "$(DESTDIR)$$file" || exit 1; \
	done < "$(BUILD)/install_manifest.txt"

# The Debian package, built by CPack in $(BUILD) and checked by lintian.
deb:
	@scripts/deps deb
	@$(call configure,default,$(BUILD))
	cmake --build --preset package -j $(JOBS)
	cd $(BUILD) && cpack -G DEB
	@deb=$$(ls -t $(BUILD)/tintora_*.deb | head -n 1); \
	lintian --fail-on error "$$deb" && echo "deb: $$deb"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)

# Fuzzing with libFuzzer (clang only), in a build of its own. Each target runs FUZZ_SECONDS from
# its seed corpus in tests/fuzz; new inputs go to $(FUZZ_BUILD)/corpus, crashes and hangs to
# $(FUZZ_BUILD)/findings. A finding stops with a non-zero exit.
FUZZ_SECONDS ?= 60
fuzz_run = mkdir -p $(FUZZ_BUILD)/corpus/$(1) $(FUZZ_BUILD)/findings/$(1) && \
  $(FUZZ_BUILD)/tests/fuzz/fuzz_$(1) -max_total_time=$(FUZZ_SECONDS) -max_len=$(2) \
  -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 $(3) \
  -artifact_prefix=$(FUZZ_BUILD)/findings/$(1)/ $(FUZZ_BUILD)/corpus/$(1) tests/fuzz/corpus_$(1)

fuzz:
	@scripts/deps program
	@$(call configure,fuzz,$(FUZZ_BUILD))
	cmake --build --preset fuzz -j $(JOBS)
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
	@$(call configure,bench,$(BENCH_BUILD))
	cmake --build --preset bench -j $(JOBS)
	$(BENCH_BUILD)/bench/tintora_bench --tintora $(BENCH_BUILD)/tintora \
	  --floor $(BENCH_BUILD)/curses_floor --terminfo $(BENCH_BUILD)/bench/terminfo_floor \
	  --raw $(BENCH_BUILD)/bench/raw_limit $(BENCH_FLAGS)
