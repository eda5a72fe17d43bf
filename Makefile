# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
WEB_BUILD  ?= build-web
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

.PHONY: all build run test test-plain test-sanitize test-package deps test-deps install uninstall \
        deb dist clean fonts fuzz-smoke fuzz fuzz-build bench format format-check web test-web goldens \
        sanitize-build check-plain check-sanitize check-web check-package check-fuzz plain-then-package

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

# Every tree is built first, side by side; then the suites run side by side, each one's output
# shown whole once it has ended (make -O): the plain suite then the packages (whose test watches
# that building the package leaves build/ alone), the sanitizer suite, the page's and the fuzzers.
test: test-deps format-check
	@$(MAKE) --no-print-directory -j -O build web sanitize-build fuzz-build
	@echo "roteval: the suites run side by side; each one's output comes when it has ended"
	@$(MAKE) --no-print-directory -j -k -O plain-then-package check-sanitize check-web check-fuzz

test-plain: build
	@$(MAKE) --no-print-directory check-plain

test-sanitize: sanitize-build
	@$(MAKE) --no-print-directory check-sanitize

check-plain:
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

plain-then-package:
	@$(MAKE) --no-print-directory check-plain
	@$(MAKE) --no-print-directory check-package

sanitize-build: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DROTEVAL_SANITIZE=ON $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# LeakSanitizer is on; tests/lsan.supp holds the leaks of system libraries, each with its reason.
check-sanitize:
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# Rewrites the golden screens (tests/golden/screens) and the example's report
# (tests/golden/KIMVEL0.TXT) from the program as it is now; a changed golden is reviewed with
# git diff before it is committed.
goldens: build
	cd $(BUILD)/tests && ROTEVAL_UPDATE_GOLDENS=1 ./screen_golden_test
	git status --short -- tests/golden

# make install and uninstall first (it runs `make build`, whose configure rewrites build/, which
# the Debian package's test watches), then the Debian package, the source tarball and the web
# page's archive side by side, each one's output shown once all are done (status 77: skipped).
# The builds from scratch share a compiler cache, build-ccache/ (tests/lib/compiler_cache.sh).
install_test := tests/package/install_uninstall.sh
test-package: test-deps check-package

check-package:
	@BUILD=$(BUILD) JOBS=$(JOBS) bash $(install_test) || [ $$? -eq 77 ] || exit 1; \
	logs=$$(mktemp -d) && trap 'rm -rf "$$logs"' EXIT && \
	scripts="$(filter-out $(install_test),$(wildcard tests/package/*.sh))" && \
	for script in $$scripts; do \
	  (BUILD=$(BUILD) JOBS=$(JOBS) bash $$script >"$$logs/$${script##*/}.log" 2>&1; \
	   echo $$? >"$$logs/$${script##*/}.status") & \
	done; \
	wait; failed=0; \
	for script in $$scripts; do \
	  cat "$$logs/$${script##*/}.log"; status=$$(cat "$$logs/$${script##*/}.status"); \
	  [ $$status -eq 0 ] || [ $$status -eq 77 ] || { echo "$$script FAILED" >&2; failed=1; }; \
	done; \
	exit $$failed

# The web page in $(WEB_BUILD)/ (emscripten): index.html and what it loads, for any static host or
# a folder. emcc's optimiser finds Debian's acorn through NODE_PATH. Its spreadsheet library is
# built from Debian's sources, fetched once into $(WEB_BUILD)/debian-sources (without them, the
# page writes no spreadsheet).
web:
	@tools/install-deps.sh web
	@tools/web-sources.sh $(WEB_BUILD)/debian-sources
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# The page driven in Debian's chromium, firefox-esr and WebKitGTK, against the native program's
# snapshots and report, and checked for every student (axe-core, the accessibility tree).
test-web: test-deps build web
	@$(MAKE) --no-print-directory check-web

check-web:
	@tests/web/run_web_tests.sh $(BUILD)/roteval $(WEB_BUILD) || [ $$? -eq 77 ]

# One formatting for every C++ source (clang-format of Debian 12); make test fails on a difference.
format:
	tools/format.sh

format-check:
	tools/format.sh --check

# libFuzzer runs with clang: a short one in `make test`, FUZZ_TIME seconds of each with `make fuzz`.
fuzz-smoke: deps
	@$(MAKE) --no-print-directory check-fuzz

fuzz-build: deps
	tests/fuzz/run_fuzzers.sh build

check-fuzz:
	tests/fuzz/run_fuzzers.sh smoke

fuzz: deps
	tests/fuzz/run_fuzzers.sh long

# Benchmarks, idle CPU and peak memory (not part of `make test`); see BENCHMARKS.md.
bench:
	@tools/install-deps.sh bench
	bench/run_benchmarks.sh

# The program (stripped), its display modules (lib/roteval), its manual page, desktop entry, icon, metainfo and documents under
# $(DESTDIR)$(PREFIX), as cmake/install.cmake lists them.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# Removes what `make install` puts there: the same install into a scratch directory gives the list.
uninstall: build
	@stage=$$(mktemp -d) && trap 'rm -rf "$$stage"' EXIT && \
	  DESTDIR="$$stage" cmake --install $(BUILD) --prefix "$(PREFIX)" >/dev/null && \
	  cd "$$stage" && find . ! -type d | sed 's|^\.||' | while read -r file; do \
	    rm -fv "$(DESTDIR)$$file"; \
	  done

# The Debian package roteval_<version>_<arch>.deb and its -dbgsym, built in a temporary copy of
# the tree (build/ is left alone), into build-deb/.
deb:
	@tools/install-deps.sh deb
	JOBS=$(JOBS) tools/build-deb.sh build-deb

# The source tarball roteval-<version>.tar.gz and the web page roteval-web_<version>.zip, into
# build-dist/.
dist: web
	tools/make-dist.sh build-dist
	tools/make-web-zip.sh build-dist $(WEB_BUILD)

# Regenerates the committed font tables from the Debian font packages (hershey-fonts-data,
# xfonts-terminus); the normal build does not need them.
fonts:
	python3 tools/generate_fonts.py

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD) build-fuzz build-bench build-deb build-dist build-ccache
