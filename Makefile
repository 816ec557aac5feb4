# The two commands of the README, and the sanitizer runs of CI.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: play check check-sanitize deps configure build

play: build
	cd $(BUILD) && ./gravolith $(ARGS)

check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

check-sanitize:
	$(MAKE) check BUILD=build-sanitize CMAKE_FLAGS="-DGRAVOLITH_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo"

deps:
	@./tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)
