#!/usr/bin/env bash
# Installs the dependencies and builds the installer. Once the installer program exists,
# this also runs it in silent mode on the bundled sample product.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
