# make run: install what is missing, build and start Tagora. make test: install, build, run every test.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench tsan clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then xvfb-run -a $(BUILD)/tagora; else $(BUILD)/tagora; fi

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench_*; do $$b; done

# The threaded parts under ThreadSanitizer, in a build tree of their own. Qt is not instrumented: its
# mutexes and semaphores wait on futexes the sanitizer cannot see, so memory handed between Qt's own
# pooled fill threads would look unsynchronised; calls made from inside Qt's libraries are not judged.
tsan: deps
	@cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-fsanitize=thread \
		-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target test_workspace
	@cd build-tsan && QT_QPA_PLATFORM=offscreen TSAN_OPTIONS='halt_on_error=1 ignore_noninstrumented_modules=1' ./test_workspace --gtest_filter='LayoutSeiteTest.ZoomThread*'

clean:
	rm -rf $(BUILD)
