# Thin wrapper over CMake. `make run` builds and starts kef, `make test` builds from
# scratch and runs every test, `make test-sanitize` does the same under ASan and UBSan.
PREFIX ?= /usr/local
JOBS ?= 4
CMAKE ?= cmake
CTEST ?= ctest
CPACK ?= cpack

.PHONY: all run test test-sanitize bench fuzz fuzz-build fuzz-merge coverage install package clean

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
# against echo, the start-up against a C program, the peak memory) and the time and size of
# `bericht` for 1,000 players over 52 Stände (bench/report.py).
bench:
	$(CMAKE) -S . -B build-bench -DKEF_TESTS=OFF -DKEF_BENCH=ON -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build build-bench -j $(JOBS)
	./build-bench/kef_bench
	./build-bench/kef_allocations
	python3 bench/figures.py build-bench/kef all --allocations build-bench/kef_allocations
	python3 bench/report.py build-bench/kef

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
	rm -rf build build-test build-sanitize build-bench build-fuzz build-fuzz-speed build-coverage \
	    build-package

# Fuzzes the whole interpreter for FUZZ_SECONDS in FUZZ_JOBS processes. FUZZ_KIND=sanitize
# (the default) builds the target under ASan and UBSan in build-fuzz, FUZZ_KIND=speed for speed
# alone in build-fuzz-speed (many more inputs an hour; replay what it finds in the other).
# A run starts from the corpus kept in fuzz/corpus/, the inputs of the transcript cases and
# what earlier runs of the same build found (its corpus/, kept between runs, where new inputs
# go), so each run goes on where the last one stopped. With more than one job, FUZZ_JOBS
# workers fuzz that corpus side by side for the whole time, each taking up what the others
# found once a minute (-reload=60: reading the corpus more often costs more than it brings).
# Crashes are saved in found/, the logs in fuzz.log or fuzz-N.log, whose last status lines
# are shown at the end with the sum of the executions; the run fails when anything was found.
# `make fuzz-merge` then minimizes everything found into fuzz/corpus/ (-merge=1) for a commit.
# FUZZ_TARGET=disk fuzzes the files on disk instead (fuzz/fuzz_disk.cpp: runs of kef over real
# files with saves, kills and foreign files between them), with its own corpus (corpus-disk/,
# kept in fuzz/corpus-disk/, seeded from the other target's corpus too) and its crashes in
# found/ as disk-*; it is built only with SQLite (libsqlite3-dev). FUZZ_TARGET=memory, the
# default, is the whole interpreter in memory.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
FUZZ_KIND ?= sanitize
FUZZ_DIR = $(if $(filter speed,$(FUZZ_KIND)),build-fuzz-speed,build-fuzz)
FUZZ_CMAKE = $(if $(filter speed,$(FUZZ_KIND)),-DKEF_FUZZ_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release,\
    -DKEF_FUZZ_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo)
FUZZ_PARALLEL = $(if $(filter-out 1,$(FUZZ_JOBS)),-jobs=$(FUZZ_JOBS) -workers=$(FUZZ_JOBS) -reload=60)
FUZZ_TARGET ?= memory
FUZZ_DISK = $(filter disk,$(FUZZ_TARGET))
FUZZ_BINARY = $(if $(FUZZ_DISK),kef_disk_fuzz,kef_fuzz)
FUZZ_KEPT = $(if $(FUZZ_DISK),fuzz/corpus-disk,fuzz/corpus)
FUZZ_OWN = $(if $(FUZZ_DISK),corpus-disk,corpus)
FUZZ_CORPORA = $(FUZZ_OWN) ../$(FUZZ_KEPT) $(if $(FUZZ_DISK),../fuzz/corpus) seeds
FUZZ_DICT = $(if $(FUZZ_DISK),disk.dict,../fuzz/kef.dict)
# The disk target changes its working directory while it runs, so what it finds goes to a
# path from the root.
FUZZ_FOUND = $$PWD/found/$(if $(FUZZ_DISK),disk-)

fuzz-build:
	CC=clang CXX=clang++ $(CMAKE) -S . -B $(FUZZ_DIR) -DKEF_TESTS=OFF -DKEF_FUZZ=ON $(FUZZ_CMAKE)
	$(CMAKE) --build $(FUZZ_DIR) -j $(JOBS)
	rm -rf $(FUZZ_DIR)/seeds && mkdir -p fuzz/corpus fuzz/corpus-disk $(FUZZ_DIR)/corpus \
	    $(FUZZ_DIR)/corpus-disk $(FUZZ_DIR)/seeds $(FUZZ_DIR)/found
	./$(FUZZ_DIR)/transcript_runner --extract $(FUZZ_DIR)/seeds tests/transcripts/*.txt
	cat fuzz/kef.dict fuzz/disk.dict > $(FUZZ_DIR)/disk.dict

fuzz: fuzz-build
	cd $(FUZZ_DIR) && rm -f fuzz.log fuzz-*.log && \
	    ./$(FUZZ_BINARY) $(FUZZ_PARALLEL) -max_total_time=$(FUZZ_SECONDS) -timeout=10 -max_len=8192 \
	    -rss_limit_mb=2048 -dict=$(FUZZ_DICT) -artifact_prefix=$(FUZZ_FOUND) -print_funcs=0 \
	    $(FUZZ_CORPORA) > fuzz.log 2>&1; status=$$?; \
	    logs=$$(ls fuzz-*.log 2> /dev/null || echo fuzz.log); \
	    for log in $$logs; do grep -E '^#[0-9]+' "$$log" | tail -n 1; done > last-lines; \
	    cat last-lines; \
	    awk '{ sub(/^#/, "", $$1); total += $$1 } END { print "executions:", total }' last-lines; \
	    found=$$(ls found | wc -l); \
	    if [ "$$found" -gt 0 ]; then echo "found/ holds $$found input(s) to look at"; exit 1; fi; \
	    exit $$status

# The merge keeps the fewest inputs that reach every edge of the code (-use_counters=0: how
# often an edge runs does not count, which keeps the corpus at a few hundred inputs); what the
# build's own corpus held is then in fuzz/corpus/, and that folder starts empty again. The disk
# target starts from fuzz/corpus/ too, so fuzz/corpus-disk/ keeps only the inputs that reach
# more than those do: the merge begins with them as covered and drops them afterwards.
fuzz-merge: fuzz-build
	rm -rf $(FUZZ_DIR)/merged && mkdir -p $(FUZZ_DIR)/merged
	$(if $(FUZZ_DISK),cp fuzz/corpus/* $(FUZZ_DIR)/merged/)
	cd $(FUZZ_DIR) && ./$(FUZZ_BINARY) -merge=1 -use_counters=0 -timeout=10 -max_len=8192 \
	    -rss_limit_mb=2048 merged \
	    $(if $(FUZZ_DISK),$(filter-out ../fuzz/corpus,$(FUZZ_CORPORA)),$(FUZZ_CORPORA))
	$(if $(FUZZ_DISK),ls fuzz/corpus | sed 's|^|$(FUZZ_DIR)/merged/|' | xargs rm -f)
	rm -rf $(FUZZ_KEPT) $(FUZZ_DIR)/$(FUZZ_OWN) && mv $(FUZZ_DIR)/merged $(FUZZ_KEPT)
	mkdir -p $(FUZZ_DIR)/$(FUZZ_OWN)
	@echo "$(FUZZ_KEPT): $$(ls $(FUZZ_KEPT) | wc -l) inputs"

# Line and branch coverage of src/ over every test (needs gcovr: apt install gcovr).
coverage:
	rm -rf build-coverage
	$(CMAKE) -S . -B build-coverage -DKEF_COVERAGE=ON -DCMAKE_BUILD_TYPE=Debug
	$(CMAKE) --build build-coverage -j $(JOBS)
	$(CTEST) --test-dir build-coverage --output-on-failure -j $(JOBS)
	gcovr --root . --filter 'src/' --exclude '.*_test\.cpp' --exclude-throw-branches \
	    --exclude-unreachable-branches --print-summary build-coverage
