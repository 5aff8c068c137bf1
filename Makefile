# For those who have make: the same steps as run.sh and test.sh.
BUILD ?= build

.PHONY: all deps build run test package bench fuzz clean

all: build

deps:
	@sh scripts/install-deps

build: deps
	@BUILD=$(BUILD) sh scripts/build

run:
	@sh ./run.sh

test:
	@sh ./test.sh

package:
	@BUILD=$(BUILD) sh ./package.sh

bench: build
	@sh bench/run $(BUILD)

fuzz:
	@sh scripts/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
