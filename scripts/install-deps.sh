#!/usr/bin/env bash
# Installs every Debian package the build, the application and the tests need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libplist-dev libicu-dev libssl-dev
  libsqlite3-dev libsqlitecpp-dev
  libcurl4-openssl-dev libcpp-httplib-dev
  libjpeg62-turbo-dev libpng-dev
  libopencore-amrnb-dev libzbar-dev libqrencode-dev libpoppler-cpp-dev
  unicode-data libbz2-dev
  # Debian 12's clang (14): the build parses every unit with it too, as the fuzz build compiles
  # them (CMakeLists.txt, DOCTOR_CLANG_PARSE).
  clang
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "install-deps: installing ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
