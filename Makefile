# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

.PHONY: all build run test test-plain test-sanitize deps test-deps install uninstall clean fonts \
        fuzz-smoke fuzz bench format format-check goldens

all: build

deps:
	@tools/install-deps.sh build

test-deps:
	@tools/install-deps.sh test

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/roteval

test: test-deps format-check test-plain test-sanitize fuzz-smoke

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# LeakSanitizer is on; tests/lsan.supp holds the leaks of system libraries, each with its reason.
test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DROTEVAL_SANITIZE=ON $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# Rewrites the golden screens (tests/golden/screens) from the program as it is now; a changed
# golden is reviewed with git diff before it is committed.
goldens: build
	cd $(BUILD)/tests && ROTEVAL_UPDATE_GOLDENS=1 ./screen_golden_test
	git status --short -- tests/golden

# One formatting for every C++ source (clang-format of Debian 12); make test fails on a difference.
format:
	tools/format.sh

format-check:
	tools/format.sh --check

# libFuzzer runs with clang: a short one in `make test`, FUZZ_TIME seconds of each with `make fuzz`.
fuzz-smoke: deps
	tests/fuzz/run_fuzzers.sh smoke

fuzz: deps
	tests/fuzz/run_fuzzers.sh long

# Benchmarks, idle CPU and peak memory (not part of `make test`); see BENCHMARKS.md.
bench:
	@tools/install-deps.sh bench
	bench/run_benchmarks.sh

# The program, its manual page, desktop entry and icon under $(DESTDIR)$(PREFIX).
install: build
	install -d $(DESTDIR)$(PREFIX)/bin $(DESTDIR)$(PREFIX)/share/man/man1 \
	  $(DESTDIR)$(PREFIX)/share/applications $(DESTDIR)$(PREFIX)/share/icons/hicolor/scalable/apps
	install -m 755 $(BUILD)/roteval $(DESTDIR)$(PREFIX)/bin/roteval
	install -m 644 docs/roteval.1 $(DESTDIR)$(PREFIX)/share/man/man1/roteval.1
	install -m 644 data/roteval.desktop $(DESTDIR)$(PREFIX)/share/applications/roteval.desktop
	install -m 644 data/roteval.svg $(DESTDIR)$(PREFIX)/share/icons/hicolor/scalable/apps/roteval.svg

uninstall:
	rm -f $(DESTDIR)$(PREFIX)/bin/roteval $(DESTDIR)$(PREFIX)/share/man/man1/roteval.1 \
	  $(DESTDIR)$(PREFIX)/share/applications/roteval.desktop \
	  $(DESTDIR)$(PREFIX)/share/icons/hicolor/scalable/apps/roteval.svg

# Regenerates the committed font tables from the Debian font packages (hershey-fonts-data,
# xfonts-terminus); the normal build does not need them.
fonts:
	python3 tools/generate_fonts.py

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz build-bench
