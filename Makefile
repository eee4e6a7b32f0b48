# Wraps CMake: `make` builds build/gauss-jordan and its tests, `make run`
# builds the program alone and starts it on the sample data, `make test` runs
# the whole suite, `make package` and `make package-windows` make the
# packages. Every step of CI (.ci/run) is a target here: test,
# test-sanitize, fuzz, test-windows, test-libcxx, test-cross, test-web,
# check-web-types, package, package-windows, check-packages,
# check-reproducible, check-locks.
BUILD ?= build
# CMake's own makefiles, run from here, would name every folder they enter.
MAKEFLAGS += --no-print-directory
JOBS ?= 2
CMAKE_ARGS ?=
# The Windows tests run in a Wine of the build's own.
WINEPREFIX ?= $(abspath build-win)/wine

# Configures folder $(1) with the tests left out, unless it is configured
# already and no CMAKE_ARGS are given; further arguments are CMake's.
configure_once = if [ ! -f $(1)/CMakeCache.txt ]; then \
		cmake -S . -B $(1) --log-level=WARNING -DCMAKE_BUILD_TYPE=Release -DGAUSS_JORDAN_TESTS=OFF \
			$(2) $(CMAKE_ARGS); \
	elif [ -n "$(CMAKE_ARGS)" ]; then cmake -S . -B $(1) --log-level=WARNING $(2) $(CMAKE_ARGS); fi

.PHONY: all build program run test test-sanitize fuzz bench bench-web update-reports update-layout test-windows test-cross \
	test-libcxx package package-windows check-packages check-reproducible web serve-web test-web \
	check-web-types check-locks lighthouse clean

all: build

build:
	@tools/install-deps test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DGAUSS_JORDAN_TESTS=ON $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

# The program alone, which needs only CMake and a C++ compiler. A build
# folder made here leaves the tests out until `make` or `make test` asks for
# them; one that exists is used as it is.
program:
	@tools/install-deps run
	@$(call configure_once,$(BUILD))
	@cmake --build $(BUILD) -j $(JOBS) --target gauss-jordan

# The built program, started in the folder RUN_IN, whose matrix.txt it
# reads. It shows its Korean texts in UTF-8 on a UTF-8 terminal by itself.
RUN_IN ?= examples
run: program
	@cd $(RUN_IN) && exec $(abspath $(BUILD))/gauss-jordan

test: build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The whole suite built with clang++ under AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-sanitize/.
test-sanitize:
	@tools/install-deps test hardening
	CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DGAUSS_JORDAN_SANITIZE=ON -DGAUSS_JORDAN_TESTS=ON $(CMAKE_ARGS)
	cmake --build build-sanitize -j $(JOBS)
	ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j $(JOBS)

# Each fuzz target (libFuzzer, clang++) for FUZZ_TIME seconds from its seed
# corpus in fuzz/corpus/, in build-fuzz/; a crash leaves its input there.
FUZZ_TIME ?= 60
FUZZ_TARGETS = reader console number rows pack elimination
fuzz:
	@tools/install-deps run hardening
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DGAUSS_JORDAN_FUZZ=ON -DGAUSS_JORDAN_TESTS=OFF $(CMAKE_ARGS)
	cmake --build build-fuzz -j $(JOBS)
	@set -e; for target in $(FUZZ_TARGETS); do \
		found=$$(mktemp -d); \
		build-fuzz/fuzz/fuzz_$$target -max_total_time=$(FUZZ_TIME) -print_final_stats=1 \
			-artifact_prefix="build-fuzz/$$target-" "$$found" "fuzz/corpus/$$target" || \
			{ rm -rf "$$found"; exit 1; }; \
		rm -rf "$$found"; \
	done

# The expected reports of the end-to-end tests written anew from the built
# program, after an intended change of the trace; git shows what changed.
update-reports: build
	python3 tests/e2e/test_program.py --program $(BUILD)/gauss-jordan --update-reports
	@git --no-pager diff --stat -- tests/e2e/reports

# The page's copy of the report's layout (web/report/layout.js) written anew
# from the program's tables, after a change of its texts; git shows what
# changed.
update-layout: build
	$(BUILD)/tests/write-layout web/report/layout.js
	@git --no-pager diff --stat -- web/report/layout.js

# The Windows program, cross-built with MinGW-w64, its tests run under Wine.
test-windows:
	@tools/install-deps windows
	cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
		-DGAUSS_JORDAN_TESTS=ON $(CMAKE_ARGS)
	cmake --build build-win -j $(JOBS)
	@# One wine server for the whole run: one that exits between two tests
	@# makes the next start fail at random.
	mkdir -p $(WINEPREFIX)
	WINEPREFIX=$(WINEPREFIX) wineserver -k 2>/dev/null || true
	WINEPREFIX=$(WINEPREFIX) wineserver -p
	WINEPREFIX=$(WINEPREFIX) WINEDEBUG=-all wineboot --init >/dev/null 2>&1 || true
	cd build-win && WINEPREFIX=$(WINEPREFIX) WINEDEBUG=-all ctest --output-on-failure --no-tests=error -j $(JOBS); \
	status=$$?; WINEPREFIX=$(WINEPREFIX) wineserver -k; exit $$status

# The program and its tests cross-built for six Linux processors (Debian's
# cross compilers, a static runtime) and run whole under qemu-user; then a
# 32-bit x86 build configured with no toolchain file; then every build's
# reports held against the native ones on generated data files. Each entry
# is a toolchain file's name and the qemu that runs its programs.
CROSS_TARGETS = aarch64-linux-gnu:qemu-aarch64 i686-linux-gnu:qemu-i386 \
	s390x-linux-gnu:qemu-s390x powerpc64le-linux-gnu:qemu-ppc64le \
	riscv64-linux-gnu:qemu-riscv64 arm-linux-gnueabihf:qemu-arm
test-cross:
	@tools/install-deps cross
	@$(MAKE) program
	@set -e; for entry in $(CROSS_TARGETS); do \
		target=$${entry%%:*}; \
		echo "=== $$target"; \
		cmake -S . -B build-$$target -DCMAKE_TOOLCHAIN_FILE=cmake/$$target.cmake \
			-DCMAKE_BUILD_TYPE=Release -DGAUSS_JORDAN_TESTS=ON $(CMAKE_ARGS); \
		cmake --build build-$$target -j $(JOBS); \
		ctest --test-dir build-$$target --output-on-failure --no-tests=error -j $(JOBS); \
	done
	CXX=i686-linux-gnu-g++ cmake -S . -B build-i686-plain -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_EXE_LINKER_FLAGS=-static -DGAUSS_JORDAN_TESTS=OFF $(CMAKE_ARGS)
	cmake --build build-i686-plain -j $(JOBS)
	python3 tests/e2e/agree.py $(BUILD)/gauss-jordan \
		$(foreach entry,$(CROSS_TARGETS),"$(word 2,$(subst :, ,$(entry))) build-$(word 1,$(subst :, ,$(entry)))/gauss-jordan") \
		"qemu-i386 build-i686-plain/gauss-jordan"

# The program and the whole suite built with clang++ and libc++ (GoogleTest
# from its sources), the nearest to Apple's toolchain that runs here.
test-libcxx:
	@tools/install-deps libcxx
	@# A flag of every compilation, GoogleTest's sources too; the build
	@# tells libc++ from the library itself.
	CXX=clang++ cmake -S . -B build-libcxx -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-stdlib=libc++ \
		-DGAUSS_JORDAN_TESTS=ON $(CMAKE_ARGS)
	cmake --build build-libcxx -j $(JOBS)
	ctest --test-dir build-libcxx --output-on-failure --no-tests=error -j $(JOBS)

# The packages, each from a folder of its own configured afresh for a
# release build of the program alone, whatever was built before. Every time
# in them is the last commit's (SOURCE_DATE_EPOCH), so that two builds from
# two checkouts give the same bytes.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
PACKAGE_CONFIG = --log-level=WARNING -DCMAKE_BUILD_TYPE=Release -DGAUSS_JORDAN_TESTS=OFF \
	-DGAUSS_JORDAN_BENCH=OFF -DGAUSS_JORDAN_FUZZ=OFF -DGAUSS_JORDAN_WERROR=OFF
# umask 022: CPack gives the members of the .deb's outer archive the modes
# that the umask leaves.
PACKAGE_ENV = umask 022 && $(if $(SOURCE_DATE_EPOCH),SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH)) TZ=UTC

# build-package/: a .deb (lintian-clean, depending on the C and C++ runtimes
# it links) and a .tar.gz of the program, its manual page and its
# documentation.
package:
	@tools/install-deps package
	rm -rf build-package
	cmake -S . -B build-package $(PACKAGE_CONFIG) $(CMAKE_ARGS)
	cmake --build build-package -j $(JOBS)
	cd build-package && $(PACKAGE_ENV) cpack

# build-package-win/: a .zip of gauss-jordan.exe, README.md, the sample
# matrix.txt and LICENSE side by side, from the MinGW-w64 cross build.
package-windows:
	@tools/install-deps mingw
	rm -rf build-package-win
	cmake -S . -B build-package-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake $(PACKAGE_CONFIG) $(CMAKE_ARGS)
	cmake --build build-package-win -j $(JOBS) --target gauss-jordan
	cd build-package-win && $(PACKAGE_ENV) cpack

# The packages made above, checked (tests/check_packages.py): their files,
# lintian, the .deb installed with dpkg -i (as root) and removed again, the
# command in a pseudo-terminal; the .zip's program under Wine; make run.
check-packages:
	@tools/install-deps packages-check
	WINEPREFIX=$(WINEPREFIX) python3 tests/check_packages.py --install --make-run $(BUILD) \
		build-package build-package-win

# The packages made again from two fresh checkouts of the last commit: the
# same bytes.
check-reproducible:
	python3 tests/check_reproducible.py --windows

# The web page: the program built for WebAssembly (cmake/wasm32-wasi.cmake)
# beside the page's files (web/), in build-wasm/site, which any static file
# server can serve as it is.
WEB_PORT ?= 8000
web:
	@tools/install-deps web
	@$(call configure_once,build-wasm,-DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake)
	cmake --build build-wasm -j $(JOBS) --target site

serve-web: web
	@echo "The page: http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C ends the server)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build-wasm/site

# The WebAssembly program's unit tests (the readers, the number writer) and
# the whole end-to-end suite under node's WASI; its reports held against
# the native ones; then the page's tests that need no browser under node
# (web/test/node/) and the page suite (web/test/page/) in each browser of
# WEB_BROWSERS, spaces or commas
# between them: chromium, firefox, webkit. Chromium's run leaves a
# screenshot in build-wasm/screenshot.png.
WEB_BROWSERS ?= chromium firefox webkit
comma := ,
web_browsers = $(subst $(comma), ,$(WEB_BROWSERS))
# The tests are found by their folder: web/test/node/ needs no browser,
# web/test/page/ a browser.
NODE_TESTS = $(patsubst web/test/%,%,$(sort $(wildcard web/test/node/*.test.mjs)))
PAGE_TESTS = $(patsubst web/test/%,%,$(sort $(wildcard web/test/page/*.test.mjs)))
test-web:
	@tools/install-deps web $(call web_engine_parts,$(web_browsers))
	@$(MAKE) program
	cmake -S . -B build-wasm -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake -DCMAKE_BUILD_TYPE=Release \
		-DGAUSS_JORDAN_TESTS=ON $(CMAKE_ARGS)
	cmake --build build-wasm -j $(JOBS)
	ctest --test-dir build-wasm --output-on-failure --no-tests=error -j $(JOBS)
	python3 tests/e2e/agree.py $(BUILD)/gauss-jordan \
		"node --no-warnings tests/e2e/run_wasi.mjs build-wasm/gauss-jordan.wasm"
	cd web/test && npm ci --no-audit --no-fund --loglevel=error
	cd web/test && GJ_SITE=$(abspath build-wasm/site) GJ_PROGRAM=$(abspath $(BUILD))/gauss-jordan \
		node --test $(NODE_TESTS)
	@cd web/test && WEB_BROWSERS="$(WEB_BROWSERS)" node -e 'import("./browsers.mjs").then(b => b.wantedEngines())'
	@set -e; cd web/test; for engine in $(web_browsers); do \
		echo "=== the page in $$engine"; started=$$(date +%s); \
		GJ_BROWSER=$$engine GJ_SITE=$(abspath build-wasm/site) GJ_PROGRAM=$(abspath $(BUILD))/gauss-jordan \
			GJ_SCREENSHOT=$(abspath build-wasm)/screenshot.png node --test --test-concurrency=1 $(PAGE_TESTS); \
		echo "=== the page in $$engine: $$(( $$(date +%s) - started )) s"; \
	done

# The page's JSDoc types checked by TypeScript (pinned in web/test's lock
# file): the page's modules with the DOM library, the worker's with the
# WebWorker library.
check-web-types:
	cd web/test && npm ci --no-audit --no-fund --loglevel=error
	web/test/node_modules/.bin/tsc -p web/tsconfig.json
	web/test/node_modules/.bin/tsc -p web/tsconfig.worker.json
	web/test/node_modules/.bin/tsc -p web/test/tsconfig.wrong.json
	@echo "The page's types: no error, and every wrong call of web/test/types.wrong.js refused."

# What each browser needs of tools/install-deps.
web_engine_parts = $(sort $(foreach engine,$(1),$(if $(filter chromium,$(engine)),chromium)$(if \
	$(filter firefox,$(engine)),firefox)$(if $(filter webkit,$(engine)),webkit)))

# Every npm lock file of the tree installed as CI installs it (npm ci), so
# that a lock that a newly published package has put out of date fails
# here and not in the target that needs it.
check-locks:
	@tools/install-deps web
	@set -e; for lock in $$(git ls-files '*package-lock.json'); do \
		echo "=== npm ci in $$(dirname $$lock)"; \
		(cd "$$(dirname $$lock)" && npm ci --no-audit --no-fund --loglevel=error); \
	done

# Lighthouse's mobile run of the page (web/lighthouse/run.mjs, Lighthouse
# pinned in its own lock file, apart from the tests'): the median of three
# runs, its scores and the metrics behind them, each against its target.
lighthouse: web
	@tools/install-deps chromium
	cd web/lighthouse && npm ci --no-audit --no-fund --loglevel=error
	cd web/lighthouse && GJ_SITE=$(abspath build-wasm/site) node run.mjs

# How the page keeps up with its program (web/test/bench.mjs), in each
# browser of WEB_BROWSERS: a report of size BENCH_SIZE on the page against
# the same .wasm under node's WASI, the main thread's long tasks, Stop during
# a report, the renderer's memory (each where the browser can tell it); the
# medians of BENCH_ROUNDS rounds, each in a new browser.
BENCH_SIZE ?= 150
BENCH_ROUNDS ?= 5
bench-web: web
	@tools/install-deps $(call web_engine_parts,$(web_browsers))
	cd web/test && npm ci --no-audit --no-fund --loglevel=error
	@set -e; cd web/test; for engine in $(web_browsers); do \
		GJ_BROWSER=$$engine GJ_SITE=$(abspath build-wasm/site) GJ_SIZE=$(BENCH_SIZE) GJ_ROUNDS=$(BENCH_ROUNDS) \
			node bench.mjs; \
	done

clean:
	rm -rf $(BUILD) build-*

# Benchmarks, in build-bench/: the number writer in ns per number; the
# whole report against the same program writing each number with snprintf,
# and its peak memory; the fields that the pair printouts format and reuse.
bench:
	@tools/install-deps bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DGAUSS_JORDAN_TESTS=OFF -DGAUSS_JORDAN_BENCH=ON \
		$(CMAKE_ARGS)
	cmake --build build-bench -j $(JOBS)
	build-bench/bench/bench_number
	build-bench/bench/bench_report $(abspath build-bench)/gauss-jordan $(abspath build-bench)/bench/gauss-jordan-printf
	build-bench/bench/field_counts 150
