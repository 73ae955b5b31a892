# Skerrow: `make run` and `make test` set up a fresh machine themselves.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench soak sanitize fuzz-build fuzz clean

deps:
	@scripts/install-deps

CCACHE := $(shell command -v ccache 2>/dev/null)
# Paths inside the tree are hashed relative to it, so every clone of it shares one cache, and the
# precompiled headers are cached too.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := pch_defines,time_macros
CCACHE_FLAGS = $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# Extra cmake settings for a new build folder; CI passes -DCMAKE_COMPILE_WARNING_AS_ERROR=ON.
CONFIGURE_FLAGS ?=

configure: deps
	@test -f $(BUILD_DIR)/build.ninja || cmake -S . -B $(BUILD_DIR) -G Ninja $(CCACHE_FLAGS) $(CONFIGURE_FLAGS)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@exec $(BUILD_DIR)/Sources/Torvel/Torvel

# The agents' own programs for the real-agent tests, from npm into a cache folder outside the tree
# that a second run reuses; where they cannot be had, one line says why and those tests skip. The
# download runs while the build compiles.
TEST_AGENTS_DIR ?= $(or $(TORVEL_TEST_AGENTS_DIR),$(HOME)/.cache/torvel-test-agents)
test: configure
	@scripts/install-test-agents --if-reachable "$(TEST_AGENTS_DIR)" & agents=$$!; \
	  cmake --build $(BUILD_DIR) -j $(JOBS); built=$$?; \
	  wait $$agents || exit; exit $$built
	@cd $(BUILD_DIR) && TORVEL_TEST_AGENTS_DIR="$(TEST_AGENTS_DIR)" ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD_DIR)/Benchmarks/TorvelBenchmarks

# The real app on Xvfb with its panel, settings window and dialogs drawing at once on a loaded
# machine, for many minutes, so it is not part of `make test`; RUNS, PARALLEL, SPAN and BUSY size
# it (scripts/soak-windows).
soak: build
	@scripts/soak-windows $(BUILD_DIR)

# The suite under AddressSanitizer and UndefinedBehaviorSanitizer (halting at the first report),
# in a build folder of its own. SANITIZE_TARGETS names the targets to build when not all of them;
# the suites of what was built are run (qmllint, which instruments nothing, is not). The vptr check is left out: it needs the type information
# of every polymorphic class it meets, ICU's among them, which the ICU-free bridge cannot link.
# At -O1 an instrumented file compiles in about two thirds of the -O2 time, and the reports keep
# their lines.
SANITIZE_DIR ?= build-sanitize
SANITIZE_TARGETS ?=
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined -fno-omit-frame-pointer
# GCC 12 at -O1 under the sanitizers calls std::regex's inner std::function "maybe uninitialized" (a
# false report from the system header); the default build keeps the check for our own code.
SANITIZE_WARNINGS = -Wno-maybe-uninitialized
sanitize: deps
	@test -f $(SANITIZE_DIR)/build.ninja || cmake -S . -B $(SANITIZE_DIR) -G Ninja \
	  $(CCACHE_FLAGS) $(CONFIGURE_FLAGS) \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS) $(SANITIZE_WARNINGS)" -DCMAKE_C_FLAGS="$(SANITIZE_FLAGS) $(SANITIZE_WARNINGS)" \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" -DTORVEL_BUILD_BENCHMARKS=OFF
	@cmake --build $(SANITIZE_DIR) -j $(JOBS) $(if $(SANITIZE_TARGETS),--target $(SANITIZE_TARGETS))
	@cd $(SANITIZE_DIR) && ASAN_OPTIONS=$${ASAN_OPTIONS:-detect_leaks=1} \
	  UBSAN_OPTIONS=$${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
	  ctest --output-on-failure -j $(JOBS) -E '_NOT_BUILT$$|^qmllint$$'

# The fuzz targets need clang's libFuzzer: a build folder of their own. `fuzz-build` only builds
# them; `fuzz` runs them side by side, each for FUZZ_SECONDS from its seeds in Fuzz/Seeds/<target>
# (the inputs that once failed it) and its growing corpus in the build folder, with its output in
# <target>.log there; a target that fails prints the end of its log and fails the run.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz-build:
	@scripts/install-deps --fuzz
	@test -f $(FUZZ_DIR)/build.ninja || CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja \
	  $(CCACHE_FLAGS) $(CONFIGURE_FLAGS) -DTORVEL_BUILD_FUZZERS=ON -DTORVEL_BUILD_TESTS=OFF -DTORVEL_BUILD_BENCHMARKS=OFF
	@cmake --build $(FUZZ_DIR) -j $(JOBS)

fuzz: fuzz-build
	@pids=""; for f in $(FUZZ_DIR)/Fuzz/*Fuzzer; do \
	  [ -x "$$f" ] || continue; \
	  name=$$(basename $$f); \
	  mkdir -p $(FUZZ_DIR)/corpus/$$name; \
	  echo "fuzzing $$name for $(FUZZ_SECONDS) s"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=$(FUZZ_DIR)/$$name- \
	    $(FUZZ_DIR)/corpus/$$name $$(test -d Fuzz/Seeds/$$name && echo Fuzz/Seeds/$$name) \
	    >$(FUZZ_DIR)/$$name.log 2>&1 & pids="$$pids $$!:$$name"; \
	done; failed=0; for p in $$pids; do \
	  wait $${p%%:*} || { failed=1; echo "$${p#*:} failed:"; tail -n 40 $(FUZZ_DIR)/$${p#*:}.log; }; \
	done; exit $$failed

clean:
	@rm -rf $(BUILD_DIR) $(FUZZ_DIR) $(SANITIZE_DIR)
