#!/usr/bin/env bash
# Builds doctor-app the way the fuzz targets are built (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, in the same build folder as fuzz/build.sh) and runs the explorer
# on it: every reachable screen of the demo, as the visitor and as each demo doctor, under the
# sanitizers. A sanitizer's report ends that user's walk and counts as a fault, told with the
# walk that led to it; the last line counts screens, controls and faults, and the script fails
# when there is a fault.
#
#   fuzz/explore.sh [build-folder] [seconds]      (defaults: build-fuzz, 1800 a user)
#
# Walks, reports and each user's log stay in the build folder, under explore/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build-fuzz}")
seconds=${2:-1800}
jobs=${FUZZ_BUILD_JOBS:-4}
command -v clang++ >/dev/null || { echo "explore: needs clang (apt-get install clang)" >&2; exit 1; }

cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DDOCTOR_FUZZ=ON -DDOCTOR_BUILD_TESTS=OFF -DDOCTOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" --target doctor-app -j "$jobs"

rm -rf "$out/explore"
# The walks see the world the console's walks see, so that each replays as it was found.
export TZ=Asia/Shanghai DOCTOR_APP_NOW="2025-03-14 09:30" DOCTOR_APP_NETWORK=wifi
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
"$out/apps/doctor-app/doctor-app" --explore "$seconds" --explore-out "$out/explore"
