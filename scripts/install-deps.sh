#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the sample run need.
# Idempotent: packages already present are left as they are. Run as root.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config
  # Qt 5
  qtbase5-dev qtbase5-dev-tools qtdeclarative5-dev qtquickcontrols2-5-dev
  qml-module-qtquick2 qml-module-qtquick-controls2 qml-module-qtquick-window2
  qml-module-qtquick-layouts qml-module-qtqml-models2 qml-module-qtgraphicaleffects
  qttools5-dev-tools qttools5-dev libqt5svg5-dev
  # the graphical front end: QML modules of its pages, its image renderer, its fonts, the link opener
  qml-module-qtquick-controls qml-module-qtquick-dialogs qml-module-qtquick-shapes qml-module-qttest
  librsvg2-bin fonts-dejavu-core fonts-dejavu-extra xdg-utils
  # libraries
  libssl-dev libarchive-dev zlib1g-dev libbz2-dev liblzma-dev
  libsqlite3-dev libncurses-dev
  libspdlog-dev libfmt-dev rapidjson-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  openssl gnupg rpm util-linux shared-mime-info xvfb xauth sqlite3 python3 bsdextrautils tar gzip bzip2 xz-utils
  # servers the download tests start, and the client the download benchmark compares with
  nginx-light libnginx-mod-http-echo tinyproxy curl
  # the terminal that the text-interface tests drive
  tmux
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
