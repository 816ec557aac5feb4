# The two commands of the README, and the sanitizer runs of CI.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: play check check-shuffle check-sanitize check-tsan fuzz golden bench deps configure build deb deb-check \
        format-check

play: build
	cd $(BUILD) && ./gravolith $(ARGS)

check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# Every test program once more as a whole, its tests in a random order, so a test that leans on
# what another left behind fails. The seed is printed; SEED=N repeats that order.
ifndef SEED
SEED := $(shell shuf -i 1-99999 -n 1)
endif
check-shuffle: build
	@echo "Tests shuffled with seed $(SEED); repeat with: make check-shuffle SEED=$(SEED)"
	cd $(BUILD) && GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$(SEED) \
	    ctest --output-on-failure -j $(JOBS) -C shuffle -L shuffle

check-sanitize:
	$(MAKE) check BUILD=build-sanitize CMAKE_FLAGS="-DGRAVOLITH_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo"

# Only the fuzzers of every reader, each for its bounded time, in the sanitizer build (where
# check-sanitize runs them among the other tests). Their corpora are kept between runs.
fuzz:
	$(MAKE) build BUILD=build-sanitize CMAKE_FLAGS="-DGRAVOLITH_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo"
	cd build-sanitize && ctest --output-on-failure -j $(JOBS) -L fuzz

# The sound tests, whose music streams on a thread of its own, under ThreadSanitizer.
check-tsan:
	$(MAKE) configure BUILD=build-tsan CMAKE_FLAGS="-DGRAVOLITH_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo"
	cmake --build build-tsan -j $(JOBS) --target test_engine_sound
	cd build-tsan && ctest --output-on-failure -j $(JOBS) -R '^(KSound|PlatformAudio)'

# Rewrites the golden traces of every replay (tests/replays/golden) from what the build plays now:
# only on purpose, when a change is meant to alter how the replays play. Review the diff.
golden: build
	cd $(BUILD) && GRAVOLITH_REWRITE_GOLDEN=1 ctest -j $(JOBS) -R '^(ShippedLevels|ShippedMinigames|MenuLevelTest)'

# Speed and latency figures; benchmarks are never part of the tests.
bench: build
	for b in $(BUILD)/bench/bench_*; do \
	    GRAVOLITH_BUILD_DIR=$(abspath $(BUILD)) SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $$b || exit 1; \
	done

# The cost of a frame of every shipped level and mini-game, played from its solution on the
# software back end: a table. STAGE=map1-8 plays one stage only; FRAMES_DISPLAY=x11 plays under
# Xvfb, a real X server without a GPU, instead of SDL's dummy driver.
.PHONY: bench-frames bench-present
bench-frames: build
	$(if $(filter x11,$(FRAMES_DISPLAY)),xvfb-run -a -s "-screen 0 1024x768x24" env,env SDL_VIDEODRIVER=dummy) \
	    GRAVOLITH_BUILD_DIR=$(abspath $(BUILD)) GRAVOLITH_SOURCE_DIR=$(CURDIR) SDL_AUDIODRIVER=dummy \
	    $(BUILD)/bench/bench_framecosts $(STAGE)

# The software present under Xvfb at 1920 x 1080, windowed and full screen: through SDL's
# hidden OpenGL renderer (acceleration 1) and through X11's own images (0, the game's choice).
bench-present: build
	for acceleration in 1 0; do \
	    xvfb-run -a -s "-screen 0 1920x1080x24" env SDL_FRAMEBUFFER_ACCELERATION=$$acceleration \
	        $(BUILD)/bench/bench_presentbench || exit 1; \
	done

# The Debian packages (debian/), built by dpkg-buildpackage from a clean copy of the checkout
# without the tests, into $(BUILD)/; the maintainer comes from DEBFULLNAME and DEBEMAIL.
# deb-check runs lintian and the validators on them, installs them, plays the game from them and
# purges them (as root).
deb:
	@./tools/install-deps.sh deb
	./packaging/build-deb.sh $(BUILD) $(JOBS)
deb-check: deb
	./packaging/check-deb.sh $(BUILD)

deps:
	@./tools/install-deps.sh

# The layout of every C++ file changed since the commit in .ci/format-base, as clang-format-14
# with .clang-format would write it; lists what differs and fails.
format-check: deps
	@./.ci/format-check

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)
