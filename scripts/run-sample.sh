#!/usr/bin/env bash
# Installs the dependencies, builds the project and the signed sample product, then installs
# every component of the sample into a folder under the build tree with the package-manager
# program, shows what was placed, and removes it again. Each command is printed with its exit
# code. (The installer's own run modes drive the same program once they are built.)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

program=build/packagemanager/tarvo-packagemanager
sample=build/sample/package
run=build/sample-run
rm -rf "$run"
mkdir -p "$run/logs"

step() {
  echo "\$ $*"
  set +e
  "$@"
  local rc=$?
  set -e
  echo "exit code: $rc"
  return "$rc"
}

components=(sample.product sample.core sample.docs sample.examples sample.addon sample.extras)
common=(--product-id tarvo.sample.product --product-ver 1.0.0 --log-dir "$run/logs")
for component in "${components[@]}"; do
  step "$program" --action install --component-manifest "$sample/$component/manifest.json" \
    "${common[@]}" --install-dir "$run/install" --package-id tarvo.sample.package --package-ver 1.0.0
done

echo "Installed files:"
(cd "$run/install" && find . -type f | sort)

for ((i = ${#components[@]} - 1; i >= 0; i--)); do
  step "$program" --action remove --component-manifest "$sample/${components[$i]}/manifest.json" \
    "${common[@]}"
done
[ ! -e "$run/install" ] && echo "The installation folder is gone again."
