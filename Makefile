# Thin wrapper over CMake. `make run` builds and starts kef, `make test` builds from
# scratch and runs every test, `make test-sanitize` does the same under ASan and UBSan.
PREFIX ?= /usr/local
JOBS ?= 4
CMAKE ?= cmake
CTEST ?= ctest
CPACK ?= cpack

.PHONY: all run test test-sanitize bench fuzz coverage install package clean

all:
	$(CMAKE) -S . -B build -DKEF_TESTS=OFF
	$(CMAKE) --build build -j $(JOBS)

run: all
	./build/kef

test:
	rm -rf build-test
	$(CMAKE) -S . -B build-test -DKEF_WERROR=ON
	$(CMAKE) --build build-test -j $(JOBS)
	$(CTEST) --test-dir build-test --output-on-failure -j $(JOBS)

test-sanitize:
	rm -rf build-sanitize
	$(CMAKE) -S . -B build-sanitize -DKEF_WERROR=ON -DKEF_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
	$(CMAKE) --build build-sanitize -j $(JOBS)
	ASAN_OPTIONS=abort_on_error=0:halt_on_error=1:detect_leaks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	$(CTEST) --test-dir build-sanitize --output-on-failure -j $(JOBS)

# The search, the planning grid and a whole `wert` timed; the allocations of the steady state
# counted; then the figures of the built program (bench/figures.py: a squad's growth, a batch
# against echo, the start-up against a C program, the peak memory).
bench:
	$(CMAKE) -S . -B build-bench -DKEF_TESTS=OFF -DKEF_BENCH=ON -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build build-bench -j $(JOBS)
	./build-bench/kef_bench
	./build-bench/kef_allocations
	python3 bench/figures.py build-bench/kef all --allocations build-bench/kef_allocations

# Installs kef in PREFIX/bin and its manual page in PREFIX/share/man/man1 (DESTDIR is honoured).
install: all
	$(CMAKE) --install build --prefix $(PREFIX)

# Builds the Debian package build-package/kef_<version>_<architecture>.deb
# (install it with: sudo apt install ./build-package/kef_*.deb).
package:
	$(CMAKE) -S . -B build-package -DKEF_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build build-package -j $(JOBS)
	cd build-package && $(CPACK) -G DEB

clean:
	rm -rf build build-test build-sanitize build-bench build-fuzz build-coverage build-package

# Fuzzes the whole interpreter for FUZZ_SECONDS on a corpus drawn from the transcript cases,
# in FUZZ_JOBS processes at once when more than one (libFuzzer's -jobs and -workers: each
# process fuzzes the shared corpus and writes its log to build-fuzz/fuzz-N.log, whose last
# lines are shown at the end).
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
FUZZ_PARALLEL = $(if $(filter-out 1,$(FUZZ_JOBS)),-jobs=$(FUZZ_JOBS) -workers=$(FUZZ_JOBS))
fuzz:
	CC=clang CXX=clang++ $(CMAKE) -S . -B build-fuzz -DKEF_TESTS=OFF -DKEF_FUZZ=ON \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo
	$(CMAKE) --build build-fuzz -j $(JOBS)
	rm -rf build-fuzz/corpus && mkdir -p build-fuzz/corpus build-fuzz/found
	./build-fuzz/transcript_runner --extract build-fuzz/corpus tests/transcripts/*.txt
	rm -f build-fuzz/fuzz-*.log
	cd build-fuzz && ./kef_fuzz $(FUZZ_PARALLEL) -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -max_len=8192 -rss_limit_mb=2048 -dict=../fuzz/kef.dict -artifact_prefix=found/ corpus; \
	    status=$$?; for log in fuzz-*.log; do [ -f "$$log" ] && grep -E '^#[0-9]+' "$$log" | \
	    tail -n 1 && tail -n 1 "$$log"; done; \
	    exit $$status

# Line and branch coverage of src/ over every test (needs gcovr: apt install gcovr).
coverage:
	rm -rf build-coverage
	$(CMAKE) -S . -B build-coverage -DKEF_COVERAGE=ON -DCMAKE_BUILD_TYPE=Debug
	$(CMAKE) --build build-coverage -j $(JOBS)
	$(CTEST) --test-dir build-coverage --output-on-failure -j $(JOBS)
	gcovr --root . --filter 'src/' --exclude '.*_test\.cpp' --exclude-throw-branches \
	    --exclude-unreachable-branches --print-summary build-coverage
