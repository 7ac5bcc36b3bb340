# morvik: set-up, build, test, demo and benchmark on a Debian machine.
#   make demo    installs what is missing, builds, runs the demo
#   make test    installs what is missing, builds, runs every test
#   make bench   installs what is missing, builds, runs the benchmarks
#   make package installs what is missing, writes the Octave package
#                $(BUILD)/morvik-<version>.tar.gz
#   make bench-datapath   the fixed-point datapath's benchmark (about a minute)
#   make bench-sweep      a word-length sweep on each engine (about a minute)

BUILD ?= build
JOBS ?= $(shell nproc)
PACKAGES = octave liboctave-dev libmpfr-dev libgmp-dev cmake g++ make pkg-config libgtest-dev gnuplot iverilog verilator octave-parallel parallel
SUDO = $(if $(filter 0,$(shell id -u)),,sudo)
OCTAVE = octave-cli --norc --no-history --quiet --no-window-system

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
	$(OCTAVE) --eval "addpath('$(abspath $(BUILD))/octave'); demo_png = '$(abspath $(BUILD))/morvik_demo.png'; run('examples/demo.m')"

bench: build
	$(OCTAVE) --eval "addpath('$(abspath $(BUILD))/octave'); addpath('bench'); run_benchmarks()"

bench-sweep: build
	$(OCTAVE) --eval "addpath('$(abspath $(BUILD))/octave'); addpath('bench'); run_sweep_benchmark();"

package: build
	cmake --build $(BUILD) --target morvik_package

bench-datapath: build
	MALLOC_MMAP_THRESHOLD_=131072 $(OCTAVE) --eval "addpath('$(abspath $(BUILD))/octave'); addpath('$(abspath $(BUILD))/bench'); addpath('bench'); run_datapath_benchmarks()"

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
