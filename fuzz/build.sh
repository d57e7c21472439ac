#!/usr/bin/env bash
# Builds the fuzz targets (every *Fuzz.cpp here) with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer in a build folder of their own, then runs each once over
# its seed corpus to show it works. The normal build replays the same corpora as tests.
#
#   fuzz/build.sh [build-folder]                     (default: build-fuzz)
#
# A campaign on one target, new inputs kept in a scratch folder beside the seeds (add a
# finding to fuzz/corpus/<Target>/ once it is mended). Each target sets its own -max_len and
# a -timeout per input (fuzz/FuzzSupport.h), which also holds for its seeds below: an input
# that takes longer fails the run. One given on the command line wins:
#
#   mkdir -p /tmp/pdf && build-fuzz/fuzz/PdfFuzz -max_total_time=300 -jobs=1 /tmp/pdf fuzz/corpus/PdfFuzz
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build-fuzz}")
jobs=${FUZZ_BUILD_JOBS:-4}
command -v clang++ >/dev/null || { echo "fuzz: needs clang with its libFuzzer (apt-get install clang libclang-rt-14-dev)" >&2; exit 1; }

cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DDOCTOR_FUZZ=ON -DDOCTOR_BUILD_TESTS=OFF -DDOCTOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" --target fuzz_targets -j "$jobs"

for source in "$root"/fuzz/*Fuzz.cpp; do
  name=$(basename "$source" .cpp)
  # -runs=0 reads the corpus and stops: every seed must pass under the sanitizers.
  "$out/fuzz/$name" -runs=0 "$root/fuzz/corpus/$name" >"$out/fuzz/$name.seeds.log" 2>&1 ||
    { cat "$out/fuzz/$name.seeds.log"; echo "fuzz: $name failed on its seeds" >&2; exit 1; }
  echo "built $out/fuzz/$name (seeds pass)"
done
