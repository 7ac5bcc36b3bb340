# morvik: set-up, build, test, demo and benchmark on a Debian machine.
#   make demo    installs what is missing, builds, runs the demo
#   make test    installs what is missing, builds, runs every test
#   make bench   installs what is missing, builds, runs the benchmarks
#   make package writes the Octave package $(BUILD)/morvik-<version>.tar.gz
#                from the sources in seconds: it builds nothing (pkg install
#                compiles the package) and needs cmake only
#   make bench-datapath   the fixed-point datapath's benchmark (about a minute)
#   make bench-sweep      a word-length sweep on each engine, in turns (about 15 s)
#   make bench-quantizer-methods   what the quantizer methods cost per call,
#                beside a method that does nothing (about ten seconds)
#   make sanitize         builds into build-sanitize under AddressSanitizer and
#                UndefinedBehaviorSanitizer, runs the unit tests and the quicker
#                Octave tests there

BUILD ?= build
JOBS ?= $(shell nproc)
PACKAGES = octave liboctave-dev libmpfr-dev libgmp-dev cmake g++ make pkg-config libgtest-dev gnuplot iverilog verilator octave-parallel parallel ghdl yosys
SUDO = $(if $(filter 0,$(shell id -u)),,sudo)
OCTAVE = octave-cli --norc --no-history --quiet --no-window-system
# The version, from the top-level project() where it lives.
VERSION = $(shell sed -n 's/^project.morvik VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

.PHONY: deps build test sanitize demo bench bench-datapath bench-sweep bench-quantizer-methods package format clean

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Undefined behaviour is fatal. The low-order loop reads its round mode at run
# time (MORVIK_RUNTIME_MODE_LOOPS): 32 of its 128 variants, which keeps the
# sanitizer build quick.
SANITIZE_BUILD = build-sanitize
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
# octave-cli itself is not instrumented: the modules need the ASan runtime
# preloaded (every test gets it; the instrumented unit tests load it first
# anyway). No leak checks: Octave leaks at exit. Two frames of each
# allocation's stack, not thirty, make Octave's own allocations several
# times cheaper; rerun a failing test without malloc_context_size for the
# full stacks.
SANITIZE_ENV = UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LD_PRELOAD=$(shell g++ -print-file-name=libasan.so) \
  ASAN_OPTIONS=detect_leaks=0:malloc_context_size=2
# Left out: the module faults, which limit the address space with ulimit -v
# where ASan reserves terabytes of it, and measure resident memory that
# ASan's quarantine inflates; the package round trip, which builds a package
# of its own without the sanitizers; a unit test that reads glibc's
# allocator statistics (ASan has an allocator of its own); the sweep's tests,
# whose parcellfun engine loads Debian's octave-parallel, which reads memory it
# has freed in its own exit handlers (heap-use-after-free in
# octave_parallel::instance::~instance at exit, not in our code).
SANITIZE_SKIPPED = ^(octave_test_module_faults|package_round_trip|formatQuantizer\.releasesScratchLeftByWideValues|octave_morviksweep_help_file)$$

sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DMORVIK_RUNTIME_MODE_LOOPS=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	$(SANITIZE_ENV) ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS) -E '$(SANITIZE_SKIPPED)'

demo: build
	$(OCTAVE) --eval "addpath('$(abspath $(BUILD))/octave'); demo_png = '$(abspath $(BUILD))/morvik_demo.png'; run('examples/morvik_demo.m')"

bench: build
	$(OCTAVE) --eval "addpath('$(abspath $(BUILD))/octave'); addpath('bench'); run_benchmarks()"

bench-sweep: build
	$(OCTAVE) --eval "addpath('$(abspath $(BUILD))/octave'); addpath('bench'); run_sweep_benchmark();"

bench-quantizer-methods: build
	$(OCTAVE) --eval "addpath('$(abspath $(BUILD))/octave'); addpath('bench'); run_quantizer_method_benchmarks();"

package:
	@mkdir -p $(BUILD)
	cmake -DSOURCE_DIR=$(CURDIR) -DVERSION=$(VERSION) -DOUTPUT=$(abspath $(BUILD))/morvik-$(VERSION).tar.gz \
	  -P packaging/make_package.cmake

bench-datapath: build
	MALLOC_MMAP_THRESHOLD_=131072 $(OCTAVE) --eval "addpath('$(abspath $(BUILD))/octave'); addpath('$(abspath $(BUILD))/bench'); addpath('bench'); run_datapath_benchmarks()"

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
