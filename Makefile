# Thin convenience layer over the CMake presets.
EXAMPLE ?= examples/group2x2_sand_us.dat
# Cores for the build and the tests: `make test JOBS=3` on a shared machine (default: all).
JOBS ?=
J := $(if $(JOBS),-j$(JOBS))
# Configuring shows its warnings and errors only.
CONFIGURE := cmake --log-level=WARNING --preset

.PHONY: run test asan tsan bench clean

# Build the engine and the host only (in the build that `make test` uses; no test package
# needed), then analyse a bundled example (reports beside it in out/).
run:
	$(CONFIGURE) dev -DTORVA_TESTS=AUTO && cmake --build --preset dev $(J) --target torva_host
	mkdir -p out && cp $(EXAMPLE) $(wildcard $(basename $(EXAMPLE)).fem) out/
	./build/dev/torva out/$(notdir $(EXAMPLE)); st=$$?; \
	  echo "reports: out/$(basename $(notdir $(EXAMPLE))).out (results), .echo (input echo), .sum (summary), .log (run log)"; exit $$st

# Build everything of that build (optimised, table-bound checks on, warnings as errors) and
# run every test. CI runs this command first.
test:
	$(CONFIGURE) dev && cmake --build --preset dev $(J) && ctest --preset dev $(J)

asan:
	$(CONFIGURE) asan-ubsan && cmake --build --preset asan-ubsan $(J) && ctest --preset asan-ubsan $(J)

tsan:
	$(CONFIGURE) tsan && cmake --build --preset tsan $(J) && ctest --preset tsan $(J)

# The benchmarks in a build of their own: optimised as a release, without the checks.
bench:
	$(CONFIGURE) release && cmake --build --preset release $(J) && for b in build/release/bench_*; do $$b; done

clean:
	rm -rf build out
