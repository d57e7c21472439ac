#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
WERROR=OFF
[[ "${CI:-}" == "true" ]] && WERROR=ON
cmake -S . -B "$BUILD_DIR" -G Ninja -DDOCTOR_WERROR=$WERROR >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
# Two suites a core: a suite spends much of its time waiting for its fake server's replies.
ctest --test-dir "$BUILD_DIR" -j "$((2 * $(nproc)))" --output-on-failure --timeout 300
