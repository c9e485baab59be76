# make run: install what is missing, build and start Tagora. make test: install, build, run every test.
BUILD ?= build
JOBS ?= $(shell nproc)
# The real-session scenarios spend much of their time waiting on the program, the X server and the
# accessibility bus, so make test runs more tests at once than it has cores: four per core on up to two
# cores (with three per core a two-core machine stayed a quarter idle, and the stage took 664 s against
# 455 s), three per core on up to four, two per core beyond.
TEST_JOBS ?= $(shell j=$(JOBS); if [ $$j -le 2 ]; then echo $$((4 * j)); elif [ $$j -le 4 ]; then echo $$((3 * j)); \
	else echo $$((2 * j)); fi)

.PHONY: all deps configure build run test bench tsan sanitize-configure sanitize-build test-sanitize fuzz-build fuzz clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the program and what it runs: the tests, benchmarks and header check wait for make build. The
# program finds its picture plugin beside itself, and the layout file type of the build tree's share/.
RUN_ENV = XDG_DATA_DIRS=$(abspath $(BUILD))/share:$${XDG_DATA_DIRS:-/usr/local/share:/usr/share}
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tagora
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then $(RUN_ENV) xvfb-run -a $(BUILD)/tagora; \
	else $(RUN_ENV) $(BUILD)/tagora; fi

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(TEST_JOBS)

# Every benchmark runs; make bench fails after them when any ended with a failed row.
bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target benches
	@failed=; for b in $(BUILD)/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  $$b || failed="$$failed $${b##*/}"; done; \
	if [ -n "$$failed" ]; then echo "Failed benchmarks:$$failed" >&2; exit 1; fi

# The threaded parts under ThreadSanitizer, in a build tree of their own. Qt is not instrumented: its
# mutexes and semaphores wait on futexes the sanitizer cannot see, so memory handed between Qt's own
# pooled fill threads would look unsynchronised; calls made from inside Qt's libraries are not judged.
tsan: deps
	@cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-fsanitize=thread \
		-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target test_workspace test_fields
	@cd build-tsan && QT_QPA_PLATFORM=offscreen TSAN_OPTIONS='halt_on_error=1 ignore_noninstrumented_modules=1' ./test_workspace --gtest_filter='LayoutSeiteTest.ZoomThread*:ZoomWorkerStressTest.*'
	@cd build-tsan && QT_QPA_PLATFORM=offscreen TSAN_OPTIONS='halt_on_error=1 ignore_noninstrumented_modules=1' ./test_fields --gtest_filter='FeldTabellePaintTest.ManyRowsPaintedInBands*:FeldTabellePaintTest.BandsPainted*'

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets, in
# one clang tree of their own (only the library, the tests, the fuzz targets and what they run).
# CMake's precompiled headers are off there: clang's would name the build tree, so a fresh clone would
# miss the compiler cache on every file; cmake/Sanitize.cmake makes headers that name none. Nobody
# rebuilds this tree file by file, so its library compiles in batches of sixteen.
SAN_BUILD ?= build-asan
SAN_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions.txt
FUZZ_SECONDS ?= 60
# A fixed FUZZ_SEED makes a short run repeatable (CI); without it every run explores anew.
FUZZ_SEED ?=
FUZZ_TARGETS ?= $(sort $(patsubst fuzz/Fuzz%.cpp,%,$(filter-out fuzz/FuzzSetup.cpp fuzz/FuzzDocument.cpp,$(wildcard fuzz/Fuzz*.cpp))))
FUZZ_DIR = $(SAN_BUILD)/fuzz-run

# The widget code and the tests' own code are not instrumented there: the library links the default tree's
# widget objects, the test executables its test objects, built first (cmake/Sanitize.cmake).
sanitize-configure: configure
	@cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-16 \
		-DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
		-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DTAGORA_SANITIZE=ON -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DTAGORA_UNITY_BATCH=16 \
		-DTAGORA_PLAIN_WIDGETS=$(abspath $(BUILD))/libtagora_widgets_archive.a -DTAGORA_PLAIN_TESTS=$(abspath $(BUILD)) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target tagora_widgets_archive tagora_test_archives

# Everything the sanitizer suite and the fuzz targets need, in one go.
sanitize-build: sanitize-configure
	@$(SAN_ENV) cmake --build $(SAN_BUILD) -j $(JOBS) --target sanitize_tests fuzz_all

test-sanitize: sanitize-configure
	@$(SAN_ENV) cmake --build $(SAN_BUILD) -j $(JOBS) --target sanitize_tests
	@cd $(SAN_BUILD) && $(SAN_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

fuzz-build: sanitize-configure
	@$(SAN_ENV) cmake --build $(SAN_BUILD) -j $(JOBS) --target fuzz_all
	@rm -rf $(FUZZ_DIR)/seeds && $(SAN_ENV) $(SAN_BUILD)/fuzz/fuzz_seeds $(FUZZ_DIR)/seeds

# Each target runs FUZZ_SECONDS from its seeds and its corpus of earlier runs, JOBS of them at a time; a
# crashing input is left in $(FUZZ_DIR)/crashes, to become a regression test with its fix.
fuzz: fuzz-build
	@$(SAN_ENV) QT_QPA_PLATFORM=offscreen scripts/fuzz-run $(SAN_BUILD) $(FUZZ_DIR) $(FUZZ_SECONDS) "$(FUZZ_SEED)" \
		$(JOBS) $(shell echo $(FUZZ_TARGETS) | tr A-Z a-z)

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
