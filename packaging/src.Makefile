# Builds morvik's two modules and two shared libraries with the project's
# own CMake build (tests and benchmarks off: the package compiles nothing
# else) when pkg installs the package, and puts them, with morvik's help
# file, into inst/<arch>/, which pkg installs as the package's architecture
# folder. The help file has to stand beside morvik.mex: Octave runs the
# module and shows the help of the .m file in the same folder. The modules
# find the libraries beside themselves.
#
# pkg sets MKOCTFILE and OCTAVE_CONFIG and runs make with --jobs N (and V=1
# for pkg install -verbose). It keeps what make writes to standard output
# and shows it only when the build fails, so the steps and the compiler's
# progress go to standard error, which reaches the terminal as they happen.

MKOCTFILE ?= mkoctfile
OCTAVE_CONFIG ?= octave-config
CMAKE ?= cmake
ARCH := $(shell $(OCTAVE_CONFIG) -p CANONICAL_HOST_TYPE)-$(shell $(OCTAVE_CONFIG) -p API_VERSION)
# Expanded in the recipe: make puts -jN into MAKEFLAGS only once it runs one.
JOBS = $(or $(patsubst -j%,%,$(filter -j%,$(MAKEFLAGS))),1)
ARCHDIR = ../inst/$(ARCH)

.PHONY: all
all:
	@echo "morvik: configuring the build (cmake)" >&2
	$(CMAKE) -S . -B build -DCMAKE_BUILD_TYPE=Release -DMORVIK_BUILD_TESTS=OFF \
	  -DMKOCTFILE=$(firstword $(MKOCTFILE))
	@echo "morvik: compiling with $(JOBS) jobs (about a minute and a half of compiling in all, less with more jobs)" >&2
	env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL $(CMAKE) --build build --parallel $(JOBS) $(if $(V),--verbose) >&2
	mkdir -p $(ARCHDIR)
	cp build/octave/morvik.m build/octave/*.mex build/octave/*.so $(ARCHDIR)/
	@echo "morvik: compiled; pkg installs the files" >&2
