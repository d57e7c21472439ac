#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it; arguments go to doctor-app.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target doctor-app
exec "$BUILD_DIR/apps/doctor-app/doctor-app" "$@"
