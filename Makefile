# Entry points: `make run` and `make test` set everything up on a fresh Debian machine.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_BENCH?= build-bench
BUILD_FUZZ ?= build-fuzz
FUZZ_SECONDS ?= 60
# Each benchmark runs this many times; the summary checks the median against the target.
BENCH_RUNS ?= 5
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: all bootstrap build run test test-asan bench fuzz package clean

all: build

bootstrap:
	@scripts/bootstrap

# The program and its tests: optimised, without debug information, which would double a fresh
# build's time (build by hand with RelWithDebInfo to debug); the benchmarks have their own build.
RELEASE_FLAGS := -O2 -DNDEBUG
$(BUILD)/build.ninja: | bootstrap
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="$(RELEASE_FLAGS)" \
	  -DCMAKE_C_FLAGS_RELEASE="$(RELEASE_FLAGS)" -DDORVAT_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr

build: bootstrap $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./dorvat --demo

# dorvat_<version>_<arch>.deb in $(BUILD)/package: `sudo apt install ./$(BUILD)/package/dorvat_*.deb`.
package: build
	cd $(BUILD) && cpack -G DEB -B package
	@ls $(BUILD)/package/*.deb

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: bootstrap
	cmake -S . -B $(BUILD_ASAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DDORVAT_SANITIZE=ON
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	ctest --test-dir $(BUILD_ASAN) --output-on-failure -j $(JOBS)

bench: bootstrap
	cmake -S . -B $(BUILD_BENCH) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DDORVAT_TESTS=OFF
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	@rm -rf $(BUILD_BENCH)/results && mkdir -p $(BUILD_BENCH)/results
	@for b in $(BUILD_BENCH)/bench_*; do echo "== $$b"; \
	  $$b --benchmark_min_time=0.2 --benchmark_repetitions=$(BENCH_RUNS) --benchmark_out=$(BUILD_BENCH)/results/$$(basename $$b).json \
	      --benchmark_out_format=json || exit 1; done
	@echo; bench/summary bench/targets.tsv $(BUILD_BENCH)/results/*.json

# Every untrusted-input reader under libFuzzer, FUZZ_SECONDS each; not part of `make test`.
fuzz:
	@scripts/bootstrap fuzz
	cmake -S . -B $(BUILD_FUZZ) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 \
	  -DCMAKE_CXX_COMPILER=clang++-14 -DDORVAT_FUZZ=ON -DDORVAT_TESTS=OFF -DDORVAT_BENCH=OFF
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzzers
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run $(BUILD_FUZZ)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_BENCH) $(BUILD_FUZZ)
