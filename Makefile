# The two commands of the README, `make run` and `make test`, and the others.
# Each installs the Debian packages it is missing first (scripts/install-deps.sh).
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DESTDIR ?=
export JOBS

# A first `make run` configures without the tests, so that it needs (and
# builds) only the program; `make test` turns them on in the same folder.
FIRST_RUN = $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DBUILD_TESTING=OFF -DONDRA_BENCH=OFF)

.PHONY: run test install deb bench sanitize tsan fuzz clean

run:
	@scripts/install-deps.sh run
	@scripts/build.sh $(BUILD) $(FIRST_RUN) veldrin
	@echo "starting $(BUILD)/app/veldrin (Esc quits)"
	@$(BUILD)/app/veldrin

test:
	@scripts/install-deps.sh run test
	@scripts/build.sh $(BUILD) -DBUILD_TESTING=ON
	@scripts/run-tests.sh $(BUILD) --timeout 300

# `make install PREFIX=/usr DESTDIR=/tmp/root`; the default prefix is /usr/local.
install:
	@scripts/install-deps.sh run
	@scripts/build.sh $(BUILD) $(FIRST_RUN) product
	@DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package from debian/, built in $(BUILD)/deb from a copy of the
# tracked sources; the .deb lands in $(BUILD)/deb and is checked there.
deb:
	@scripts/install-deps.sh run package
	@scripts/build-deb.sh $(BUILD)/deb

bench:
	@scripts/install-deps.sh run test bench
	@scripts/build.sh $(BUILD) -DONDRA_BENCH=ON
	@scripts/run-benchmarks.sh $(BUILD)

# Address and undefined-behaviour sanitizers over the whole test suite.
sanitize:
	@scripts/install-deps.sh run test
	@scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DONDRA_SANITIZE=ON -DONDRA_BENCH=OFF -DBUILD_TESTING=ON
	@LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp scripts/run-tests.sh build-asan --timeout 600

# The thread sanitizer over the whole test suite.
tsan:
	@scripts/install-deps.sh run test
	@scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=Debug -DONDRA_TSAN=ON -DONDRA_BENCH=OFF -DBUILD_TESTING=ON
	@TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/scripts/tsan.supp" scripts/run-tests.sh build-tsan --timeout 600

# libFuzzer targets (clang); run them with scripts/run-fuzzers.sh SECONDS.
fuzz:
	@scripts/install-deps.sh run fuzz
	@CC=clang CXX=clang++ scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=Debug -DONDRA_FUZZ=ON -DONDRA_BENCH=OFF -DBUILD_TESTING=OFF

clean:
	rm -rf $(BUILD) build-asan build-tsan build-fuzz
