# morvik: set-up, build, test, demo and benchmark on a Debian machine.
#   make demo    installs what is missing, builds, runs the demo
#   make test    installs what is missing, builds, runs every test
#   make bench   installs what is missing, builds, runs the benchmarks
#   make package writes the Octave package $(BUILD)/morvik-<version>.tar.gz
#                from the sources in seconds: it builds nothing (pkg install
#                compiles the package) and needs cmake only
#   make bench-datapath   the fixed-point datapath's benchmark (about a minute)
#   make bench-sweep      a word-length sweep on each engine (about a minute)

BUILD ?= build
JOBS ?= $(shell nproc)
PACKAGES = octave liboctave-dev libmpfr-dev libgmp-dev cmake g++ make pkg-config libgtest-dev gnuplot iverilog verilator octave-parallel parallel
SUDO = $(if $(filter 0,$(shell id -u)),,sudo)
OCTAVE = octave-cli --norc --no-history --quiet --no-window-system
# The version, from the top-level project() where it lives.
VERSION = $(shell sed -n 's/^project.morvik VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

.PHONY: deps build test demo bench bench-datapath bench-sweep package format clean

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

demo: build
	$(OCTAVE) --eval "addpath('$(abspath $(BUILD))/octave'); demo_png = '$(abspath $(BUILD))/morvik_demo.png'; run('examples/morvik_demo.m')"

bench: build
	$(OCTAVE) --eval "addpath('$(abspath $(BUILD))/octave'); addpath('bench'); run_benchmarks()"

bench-sweep: build
	$(OCTAVE) --eval "addpath('$(abspath $(BUILD))/octave'); addpath('bench'); run_sweep_benchmark();"

package:
	@mkdir -p $(BUILD)
	cmake -DSOURCE_DIR=$(CURDIR) -DVERSION=$(VERSION) -DOUTPUT=$(abspath $(BUILD))/morvik-$(VERSION).tar.gz \
	  -P packaging/make_package.cmake

bench-datapath: build
	MALLOC_MMAP_THRESHOLD_=131072 $(OCTAVE) --eval "addpath('$(abspath $(BUILD))/octave'); addpath('$(abspath $(BUILD))/bench'); addpath('bench'); run_datapath_benchmarks()"

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
