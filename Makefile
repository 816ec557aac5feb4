# The two commands of the README, and the sanitizer runs of CI.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: play check check-sanitize check-tsan golden bench deps configure build

play: build
	cd $(BUILD) && ./gravolith $(ARGS)

check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

check-sanitize:
	$(MAKE) check BUILD=build-sanitize CMAKE_FLAGS="-DGRAVOLITH_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo"

# The sound tests, whose music streams on a thread of its own, under ThreadSanitizer.
check-tsan:
	$(MAKE) configure BUILD=build-tsan CMAKE_FLAGS="-DGRAVOLITH_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo"
	cmake --build build-tsan -j $(JOBS) --target test_engine_sound
	cd build-tsan && ctest --output-on-failure -j $(JOBS) -R '^(KSound|PlatformAudio)'

# Rewrites the golden traces of every replay (tests/levels/golden) from what the build plays now:
# only on purpose, when a change is meant to alter how the replays play. Review the diff.
golden: build
	cd $(BUILD) && GRAVOLITH_REWRITE_GOLDEN=1 ctest -j $(JOBS) -R '^(ShippedLevels|ShippedMinigames|MenuLevelTest)'

# Speed and latency figures; benchmarks are never part of the tests.
bench: build
	for b in $(BUILD)/bench/bench_*; do \
	    GRAVOLITH_BUILD_DIR=$(abspath $(BUILD)) SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $$b || exit 1; \
	done

deps:
	@./tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)
