# The two commands of the README: `make run` and `make test`.
BUILD   ?= build
PREFIX  ?= $(CURDIR)/instalacao
JOBS    ?= $(shell nproc)
# `make run PORTA=2120`: the server's port, written into the installation's vosk_svr.ini.
PORTA   ?=

# Paths inside the tree are hashed relative to it, so a fresh clone reuses the compiler cache.
export CCACHE_BASEDIR := $(CURDIR)

# What `make run` builds: the three programs and the helper run.sh uses on a first run, with
# the libraries they link; tests and benchmarks are built by `make build` and `make test`.
PROGRAMAS := vosk_svr vosk_clt vosk_restore vosk_clt_suporte

.PHONY: all deps configure programs build install porta run server test test-isolated test-sanitizers referencias formato formatar clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

programs: configure
	@cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMAS)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The installation keeps its database/ and settings between runs: installing copies
# programs and schema files only.
install: programs
	@cmake --install $(BUILD) --prefix $(PREFIX) >/dev/null

# A port named on the command line is written where the server and this machine's clients read
# it, and stays for the next runs.
porta: install
	@if [ -n "$(PORTA)" ]; then $(PREFIX)/bin/vosk_svr --gravar-porta "$(PORTA)"; fi

run: porta
	@bash scripts/run.sh $(PREFIX)

server: porta
	@$(PREFIX)/bin/vosk_svr

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Every function of every window test run alone, in a process of its own, so none leans on
# what an earlier function stored.
test-isolated: build
	@bash scripts/testes-isolados.sh $(BUILD) $(JOBS)

# The report tests' reference texts (tests/reports/referencias) written again from the reports
# of this build: review the change in the diff before committing it (docs/reports.md).
referencias: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen VOSK_ATUALIZAR_REFERENCIAS=1 \
		ctest -L referencias --output-on-failure -j $(JOBS)

# Every test again on a build with the address and undefined-behaviour sanitizers (in
# build-sanitizers/): a memory error or undefined behaviour fails the test. Leaks are not
# looked for: the leak checker's own thread crashes at the end of some tests under ctest.
SANITIZERS := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
test-sanitizers: deps
	@cmake -S . -B build-sanitizers -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS="$(SANITIZERS) -O1" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZERS)" \
		-DCMAKE_SHARED_LINKER_FLAGS="$(SANITIZERS)" >/dev/null
	@cmake --build build-sanitizers -j $(JOBS)
	@cd build-sanitizers && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
		UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) --timeout 900

# Every C++ source on the root .clang-format (CI checks it); `make formatar` formats them.
formato: deps
	@bash scripts/verificar-formato.sh

formatar: deps
	@bash scripts/verificar-formato.sh --aplicar

clean:
	@rm -rf $(BUILD) build-sanitizers
