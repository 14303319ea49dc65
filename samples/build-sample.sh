#!/usr/bin/env bash
# Builds the signed sample product of this project.
#
# build-sample.sh <source-dir> <output-dir> <package-manager-program> [trust-dir...]
#
# <source-dir>   samples/product: one folder per component or product, each with a
#                manifest.json.in and its payload files under files/.
# <output-dir>   made afresh: the package (packagemanifest.json, content.json, one folder per
#                component with its manifest, payloads and signatures) in <output-dir>/package,
#                and the sample signing PKI in <output-dir>/pki.
# <package-manager-program>
#                the built program; its folder gets packagemanager.json (listing the program
#                with its checksum), its signature and trusted-roots.pem.
# [trust-dir...] further folders of built programs that get trusted-roots.pem.
#
# Placeholders in the *.in files, paths relative to the package folder:
#   @SHA256:path@  @SIZE:path@  @TREESIZE:folder@ (bytes of the source files below folder)
#   @PACKAGE:folder:id:type@  the content-manifest entry of the component in folder
# A component whose manifest names a payload "<name>.tar.gz" gets its files/ tree packed into
# that archive; otherwise the files of files/ are its plain payloads.
#
# The sample key signs only the sample; trusted-roots.pem is written into the build folder
# only, never into anything that is installed for users.
set -euo pipefail

die() { echo "build-sample: $*" >&2; exit 2; }
[ $# -ge 3 ] || die "usage: build-sample.sh <source-dir> <output-dir> <package-manager-program> [trust-dir...]"
source_dir=$(cd "$1" && pwd)
output_dir=$2
program=$3
shift 3
[ -x "$program" ] || die "package-manager program '$program' is missing"
program_dir=$(cd "$(dirname "$program")" && pwd)
pki_script="$(cd "$(dirname "$0")/.." && pwd)/scripts/make-test-pki.sh"

rm -rf "$output_dir"
mkdir -p "$output_dir"
output_dir=$(cd "$output_dir" && pwd)
package_dir="$output_dir/package"
pki_dir="$output_dir/pki"
mkdir -p "$package_dir"

"$pki_script" "$pki_dir" >/dev/null

sha256() { sha256sum "$1" | cut -d' ' -f1; }
size() { stat -c %s "$1"; }
tree_size() { find "$1" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }'; }
sign() { "$pki_script" sign "$pki_dir" "$1" --signer codesign; }

# Fills the placeholders of template $1 into file $2, paths relative to the package folder.
fill() {
  local text token kind arg value
  text=$(cat "$1")
  while token=$(grep -o '@[A-Z0-9]*:[^@]*@' <<<"$text" | head -n 1) && [ -n "$token" ]; do
    kind=${token#@}; kind=${kind%%:*}
    arg=${token#@*:}; arg=${arg%@}
    case "$kind" in
      SHA256) value=$(sha256 "$package_dir/$arg") ;;
      SIZE) value=$(size "$package_dir/$arg") ;;
      TREESIZE) value=$(tree_size "$source_dir/$arg") ;;
      PACKAGE) value=$(package_entry "$arg") ;;
      *) die "unknown placeholder $token in $1" ;;
    esac
    text=${text//"$token"/$value}
  done
  printf '%s\n' "$text" >"$2"
}

# The content-manifest entry of folder:id:type: the manifest and its signature.
package_entry() {
  local folder id type manifest
  IFS=: read -r folder id type <<<"$1"
  manifest="$package_dir/$folder/manifest.json"
  printf '{"id": "%s", "version": "1.0.0", "type": "%s", "payloads": [' "$id" "$type"
  printf '{"fileName": "%s/manifest.json", "size": %s, "sha256": "%s"}, ' \
    "$folder" "$(size "$manifest")" "$(sha256 "$manifest")"
  printf '{"fileName": "%s/manifest.json.sig", "size": %s, "sha256": "%s"}]}' \
    "$folder" "$(size "$manifest.sig")" "$(sha256 "$manifest.sig")"
}

# Payloads, then each component manifest, signed.
for template in "$source_dir"/*/manifest.json.in; do
  component_source=$(dirname "$template")
  name=$(basename "$component_source")
  mkdir -p "$package_dir/$name"
  archive=$(grep -o '"fileName": "[^"/]*\.tar\.gz"' "$template" | head -n 1 | sed 's/.*: "\(.*\)"/\1/' || true)
  if [ -d "$component_source/files" ]; then
    if [ -n "$archive" ]; then
      tar --sort=name --mtime=2026-01-01 --owner=0 --group=0 --numeric-owner \
        -C "$component_source/files" -czf "$package_dir/$name/$archive" .
    else
      cp -p "$component_source/files/"* "$package_dir/$name/"
    fi
  fi
  fill "$template" "$package_dir/$name/manifest.json"
  sign "$package_dir/$name/manifest.json"
done

fill "$source_dir/content.json.in" "$package_dir/content.json"
sign "$package_dir/content.json"
fill "$source_dir/packagemanifest.json.in" "$package_dir/packagemanifest.json"
sign "$package_dir/packagemanifest.json"

# The package-manager manifest beside the program, listing it with its checksum.
program_name=$(basename "$program")
cat >"$program_dir/packagemanager.json" <<JSON
{
    "id": "tarvo.packagemanager",
    "version": "1.0.0",
    "type": "packagemanager",
    "logFolderPrefix": "tarvo_pm",
    "installDir": {
        "id": "tarvo.packagemanager.dir",
        "linux": {"perMachine": "$program_dir", "perUser": "$program_dir"},
        "fixed": true
    },
    "dataBaseLocation": {
        "perMachine": "$output_dir/installercache/packagemanager.db",
        "perUser": "$output_dir/installercache/packagemanager.db"
    },
    "unifiedPackagesCacheLocation": {
        "perMachine": "$output_dir/installercache/packages",
        "perUser": "$output_dir/installercache/packages"
    },
    "payloads": [
        {"fileName": "$program_name", "size": $(size "$program"), "sha256": "$(sha256 "$program")"}
    ]
}
JSON
sign "$program_dir/packagemanager.json"

for dir in "$program_dir" "$@"; do
  install -m 0644 "$pki_dir/trusted-roots.pem" "$dir/trusted-roots.pem"
done
echo "build-sample: sample package in $package_dir"
