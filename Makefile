# A thin front to the CMake presets. `make`, `make test`, `make demo`, `make lint`, `make bench`.
.PHONY: all deps test demo lint bench asan fuzz format format-check clean

all: deps
	cmake --preset release >/dev/null
	cmake --build --preset release

deps:
	@tools/install-deps.sh

test: all
	ctest --preset release

demo: all
	@tools/demo.sh build

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz

bench: deps
	cmake --preset release -DSARVELLO_BENCH=ON >/dev/null
	cmake --build --preset release
	@tools/bench.sh build

lint: deps
	cmake --preset release >/dev/null
	tools/lint.sh build

format:
	tools/format.sh fix

format-check:
	tools/format.sh check

clean:
	rm -rf build build-asan build-fuzz
