#!/usr/bin/env bash
# Builds doctor-app the way the fuzz targets are built (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, in the same build folder as fuzz/build.sh) and runs the explorer
# on it: every reachable screen of the demo, as the visitor and as each demo doctor, the screens
# their push notices open, and each tab's first screen again after a relaunch on the same home,
# under the sanitizers. A sanitizer's report ends that start's walk and counts as a fault, told
# with the walk that led to it; so does a walk cut short by its time. The report names the
# screen classes no walk entered; its last line counts screens, controls and faults, and the
# script fails on a fault or on fewer kinds of screen than the test doctor_app_explore asks for.
# Then it runs the faults pass on the same build (the demo doctor walked while the stores are
# held, the storage is full, the replies are bent and the server moves), which must bring every
# kind of fault and find none, as the test doctor_app_explore_faults asks; and its own writes,
# a hundred runs drawn by the seed each failing or ending one durable step of the walk, with no
# fault, as the test doctor_app_explore_faults_writes asks.
#
#   fuzz/explore.sh [build-folder] [seconds]      (defaults: build-fuzz, 1800 a user)
#
# Walks, reports and each user's log stay in the build folder, under explore/ and
# explore-faults/ and explore-faults-writes/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build-fuzz}")
seconds=${2:-1800}
jobs=${FUZZ_BUILD_JOBS:-4}
command -v clang++ >/dev/null || { echo "explore: needs clang and its sanitizers (apt-get install clang libclang-rt-14-dev)" >&2; exit 1; }

cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DDOCTOR_FUZZ=ON -DDOCTOR_BUILD_TESTS=OFF -DDOCTOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" --target doctor-app -j "$jobs"

rm -rf "$out/explore" "$out/explore-faults" "$out/explore-faults-writes"
# The walks see the world the console's walks see, so that each replays as it was found.
export TZ=Asia/Shanghai DOCTOR_APP_NOW="2025-03-14 09:30" DOCTOR_APP_NETWORK=wifi
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# The same check as the test doctor_app_explore: no fault, and as many kinds of screen.
cmake -DPROGRAM="$out/apps/doctor-app/doctor-app" -DFOLDER="$out/explore" -DSECONDS="$seconds" -DKEEP=ON \
  -P "$root/apps/doctor-app/explorer/tests/RunExplorer.cmake"
cmake -DPROGRAM="$out/apps/doctor-app/doctor-app" -DFOLDER="$out/explore-faults" -DSECONDS="$seconds" -DKEEP=ON \
  -P "$root/apps/doctor-app/faults/tests/RunFaults.cmake"
cmake -DPROGRAM="$out/apps/doctor-app/doctor-app" -DFOLDER="$out/explore-faults-writes" -DWRITES=100 -DKEEP=ON \
  -P "$root/apps/doctor-app/faults/tests/RunFaults.cmake"
