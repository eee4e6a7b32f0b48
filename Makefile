# Wraps CMake: `make` builds build/gauss-jordan and its tests, `make run`
# builds the program alone and starts it on the sample data, `make test` runs
# the whole suite, `make package` and `make package-windows` make the
# packages.
BUILD ?= build
# CMake's own makefiles, run from here, would name every folder they enter.
MAKEFLAGS += --no-print-directory
JOBS ?= 2
CMAKE_ARGS ?=
# The Windows tests run in a Wine of the build's own.
WINEPREFIX ?= $(abspath build-win)/wine

# Configures folder $(1) with the tests left out, unless it is configured
# already; further arguments are CMake's.
configure_once = [ -f $(1)/CMakeCache.txt ] || cmake -S . -B $(1) --log-level=WARNING \
	-DCMAKE_BUILD_TYPE=Release -DGAUSS_JORDAN_TESTS=OFF $(2) $(CMAKE_ARGS)

.PHONY: all build program run test bench test-windows test-cross test-libcxx package package-windows clean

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

# The texts are code page 949: on a UTF-8 terminal luit translates them.
run: program
	@if command -v luit >/dev/null 2>&1; then tools/install-deps luit || true; fi
	@cd examples && \
	if [ -t 1 ] && locale charmap 2>/dev/null | grep -qi 'utf-\?8' && command -v luit >/dev/null 2>&1; then \
		exec luit -encoding eucKR $(abspath $(BUILD))/gauss-jordan; \
	else \
		exec $(abspath $(BUILD))/gauss-jordan; \
	fi

test: build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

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
	CXX=clang++ cmake -S . -B build-libcxx -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-stdlib=libc++ \
		-DGAUSS_JORDAN_TESTS=ON $(CMAKE_ARGS)
	cmake --build build-libcxx -j $(JOBS)
	ctest --test-dir build-libcxx --output-on-failure --no-tests=error -j $(JOBS)

# A .deb and a .tar.gz of the program and its documentation, from the
# existing build; the .deb depends on the C and C++ runtimes it links.
package: program
	@tools/install-deps package
	cd $(BUILD) && cpack

# A .zip of gauss-jordan.exe, README.md and the sample matrix.txt side by
# side, from the MinGW-w64 cross build.
package-windows:
	@tools/install-deps mingw
	@$(call configure_once,build-win,-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake)
	cmake --build build-win -j $(JOBS) --target gauss-jordan
	cd build-win && cpack

clean:
	rm -rf $(BUILD) build-*

# Benchmarks: the number writer in ns per number; the whole report against
# the same program writing each number with snprintf, and its peak memory;
# the fields that the pair printouts format and reuse.
bench:
	@tools/install-deps bench
	$(MAKE) build CMAKE_ARGS="$(CMAKE_ARGS) -DGAUSS_JORDAN_BENCH=ON"
	$(BUILD)/bench/bench_number
	$(BUILD)/bench/bench_report $(abspath $(BUILD))/gauss-jordan $(abspath $(BUILD))/bench/gauss-jordan-printf
	$(BUILD)/bench/field_counts 150
