#!/usr/bin/env bash
# Installs the dependencies, builds the project and the signed sample product, then uses the
# installer program as a user would: lists the products of the sample package, installs the
# product silently into a folder under the build tree, lists its components, repairs it and
# removes it. Each command is printed with its exit code; the script fails when one fails.
#
# run-sample.sh [--no-build] [--build-dir DIR] [--run-dir DIR]
#   --no-build   use the programs already built in the build folder (the sample test does)
#   --build-dir  the build folder (default: build)
#   --run-dir    where the installer, its manifest and the installation go (default:
#                <build folder>/sample-run); made afresh
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
run=
do_build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) do_build=0 ;;
    --build-dir) build=$2; shift ;;
    --run-dir) run=$2; shift ;;
    *) echo "run-sample: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
run=${run:-$build/sample-run}

if [ "$do_build" = 1 ]; then
  ./scripts/install-deps.sh
  # The same configuration as the test script, so the two share one build folder.
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
  cmake --build "$build" -j"$(nproc)" --target tarvo-installer tarvo-packagemanager sample-product
fi

sample=$(cd "$build/sample" && pwd)
rm -rf "$run"
mkdir -p "$run"
run=$(cd "$run" && pwd)
pki=$sample/pki
sign() { ./scripts/make-test-pki.sh sign "$pki" "$1" --signer codesign >/dev/null; }
sha256() { sha256sum "$1" | cut -d' ' -f1; }
roles() { printf '{"perMachine": "%s", "perUser": "%s"}' "$1" "$1"; }
location() { printf '{"id": "%s", "linux": %s, "fixed": true}' "$2" "$(roles "$1")"; }

# The package-manager program with its signed manifest; its cache database stays in the run
# folder.
mkdir -p "$run/pm/db"
objcopy --strip-debug "$build/packagemanager/tarvo-packagemanager" "$run/pm/tarvo-packagemanager"
cat >"$run/pm/packagemanager.json" <<JSON
{
    "id": "tarvo.packagemanager", "version": "1.0.0", "type": "packagemanager",
    "logFolderPrefix": "tarvo_pm",
    "installDir": $(location "$run/pm" tarvo.packagemanager.dir),
    "dataBaseLocation": $(roles "$run/pm/db/packagemanager.db"),
    "unifiedPackagesCacheLocation": $(roles "$run/pm/db/packages"),
    "payloads": [{"fileName": "tarvo-packagemanager", "sha256": "$(sha256 "$run/pm/tarvo-packagemanager")"}]
}
JSON
sign "$run/pm/packagemanager.json"

# The installer program beside its signed manifest, its translation and the sample's root.
# Its installation folder is another one: the installer removes that one (and its caches)
# once nothing it installed is left, never the copy that runs here.
mkdir -p "$run/installer"
objcopy --strip-debug "$build/bin/tarvo-installer" "$run/installer/tarvo-installer"
cp "$build"/bin/*.qm "$run/installer/"
cat >"$run/installer/installer.json" <<JSON
{
    "id": "tarvo.sample.installer", "version": "1.0.0", "type": "installer",
    "logFolderPrefix": "tarvo_sample_installer",
    "adminRightsRequired": false,
    "installDir": $(location "$run/installed-installer" tarvo.sample.installer.dir),
    "installerCacheLocation": $(roles "$run/installercache"),
    "downloadCacheLocation": $(roles "$run/downloadcache"),
    "payloads": [{"fileName": "tarvo-installer", "sha256": "$(sha256 "$run/installer/tarvo-installer")"}],
    "packages": [{"id": "tarvo.packagemanager", "version": "1.0.0", "type": "packagemanager",
                  "installDir": $(location "$run/pm" tarvo.packagemanager.dir)}]
}
JSON
sign "$run/installer/installer.json"
for dir in "$run/pm" "$run/installer"; do
  install -m 0644 "$pki/trusted-roots.pem" "$dir/trusted-roots.pem"
done

export TARVO_STATISTICS_DISABLE=1 TARVO_SUPPRESS_INTERNET_CONNECTION=1
installer=$run/installer/tarvo-installer
package=(--package-path "$sample/package")
product=(--product-id tarvo.sample.product --product-ver 1.0.0)
logs=(--log-dir "$run/logs")

step() {
  echo "\$ $*"
  set +e
  "$@"
  local rc=$?
  set -e
  echo "exit code: $rc"
  [ "$rc" -eq 0 ] || exit "$rc"
}

step "$installer" --list-products "${package[@]}" "${logs[@]}"
step "$installer" --silent --action install --eula accept "${package[@]}" "${product[@]}" \
  --install-dir "$run/install" "${logs[@]}"
step "$installer" --list-components "${package[@]}" "${product[@]}" "${logs[@]}"
rm "$run/install/bin/sample-tool"
echo "(bin/sample-tool deleted; the repair puts it back)"
step "$installer" --silent --action repair "${package[@]}" "${product[@]}" "${logs[@]}"
[ -x "$run/install/bin/sample-tool" ] && echo "bin/sample-tool is back."
step "$installer" --silent --action remove "${package[@]}" "${product[@]}" "${logs[@]}"
if [ -z "$(find "$run/install" -type f ! -path '*/logs/*' 2>/dev/null)" ]; then
  echo "The installation folder holds no installed file any more."
else
  echo "run-sample: files are left in $run/install" >&2
  exit 1
fi
