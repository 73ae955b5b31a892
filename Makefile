# Skerrow: `make run` and `make test` set up a fresh machine themselves.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench fuzz clean

deps:
	@scripts/install-deps

configure: deps
	@test -f $(BUILD_DIR)/build.ninja || cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@exec $(BUILD_DIR)/Sources/Torvel/Torvel

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD_DIR)/Benchmarks/TorvelBenchmarks

# The fuzz targets need clang's libFuzzer: a build folder of their own.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/install-deps --fuzz
	@test -f $(FUZZ_DIR)/build.ninja || CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja \
	  -DTORVEL_BUILD_FUZZERS=ON -DTORVEL_BUILD_TESTS=OFF -DTORVEL_BUILD_BENCHMARKS=OFF
	@cmake --build $(FUZZ_DIR) -j $(JOBS)
	@for f in $(FUZZ_DIR)/Fuzz/*Fuzzer; do \
	  [ -x "$$f" ] || continue; \
	  mkdir -p $(FUZZ_DIR)/corpus/$$(basename $$f); \
	  echo "fuzzing $$(basename $$f) for $(FUZZ_SECONDS) s"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) $(FUZZ_DIR)/corpus/$$(basename $$f) || exit 1; \
	done

clean:
	@rm -rf $(BUILD_DIR) $(FUZZ_DIR)
