# Skerrow: `make run` and `make test` set up a fresh machine themselves.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean

deps:
	@scripts/install-deps

configure: deps
	@test -f $(BUILD_DIR)/build.ninja || cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -x $(BUILD_DIR)/Sources/Torvel/Torvel ]; then \
	  exec $(BUILD_DIR)/Sources/Torvel/Torvel; \
	else \
	  echo "The Torvel app is not built yet: only the core library exists so far. 'make test' runs its tests."; \
	  exit 1; \
	fi

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD_DIR)/Benchmarks/TorvelBenchmarks

clean:
	@rm -rf $(BUILD_DIR)
