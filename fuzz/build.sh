#!/usr/bin/env bash
# Builds the fuzz targets (one per .cpp here) with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer, in a build folder of their own. Neither the normal
# build nor CI builds or runs them.
#
#   fuzz/build.sh [build-folder]              (default: build-fuzz)
#   build-fuzz/fuzz/WavFuzz -max_total_time=60 build-fuzz/corpus/WavFuzz
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build-fuzz}")
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$sanitize -fsanitize=fuzzer-no-link -O1" \
  -DCMAKE_CXX_FLAGS="$sanitize -fsanitize=fuzzer-no-link -O1" \
  -DDOCTOR_BUILD_TESTS=OFF -DDOCTOR_BUILD_BENCH=OFF >/dev/null
# Objects clang cannot compile are left out (-k 0): the targets link only what they use.
cmake --build "$out" --target app -- -k 0 || echo "fuzz: some objects did not build; linking what did"

mapfile -t objects < <(find "$out/Platform" "$out/Classes" -name '*.cpp.o' | sort)
system="$(pkg-config --libs opencore-amrnb zbar libqrencode poppler-cpp libjpeg libpng libplist-2.0 icu-uc icu-i18n libcrypto libcurl cpp-httplib sqlite3) -lSQLiteCpp"
mkdir -p "$out/fuzz"
for source in "$root"/fuzz/*.cpp; do
  name=$(basename "$source" .cpp)
  clang++ -std=c++20 -g -O1 $sanitize -fsanitize=fuzzer -I"$root/Platform" -I"$root/Classes" \
    $(pkg-config --cflags poppler-cpp) "$source" -Wl,--start-group "${objects[@]}" -Wl,--end-group $system -lpthread \
    -o "$out/fuzz/$name"
  mkdir -p "$out/corpus/$name"
  echo "built $out/fuzz/$name"
done
