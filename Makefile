# The two commands of the README: `make run` and `make test`.
BUILD   ?= build
PREFIX  ?= $(CURDIR)/instalacao
JOBS    ?= $(shell nproc)

# Paths inside the tree are hashed relative to it, so a fresh clone reuses the compiler cache.
export CCACHE_BASEDIR := $(CURDIR)

.PHONY: all deps configure build install run server test clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The installation keeps its database/ and settings between runs: installing copies
# programs and schema files only.
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX) >/dev/null

run: install
	@bash scripts/run.sh $(PREFIX)

server: install
	@$(PREFIX)/bin/vosk_svr

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

clean:
	@rm -rf $(BUILD)
