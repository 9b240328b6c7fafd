#!/usr/bin/env bash
# The one list of Debian packages that building, testing and running VEQ need.
# Installs whatever is missing; does nothing when all are present.
set -euo pipefail

packages=(
  g++ clang cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev
  qt6-base-dev qt6-translations-l10n
  libxapian-dev
  libpugixml-dev
  libqpdf-dev qpdf
  libssl-dev
  libsqlite3-dev
  python3 python3-dbfread python3-dbf python3-clang-14
  poppler-utils libxml2-utils
  default-jre-headless libsaxonhe-java
  fonts-dejavu-core
  xvfb
  xdg-utils
  gdb psmisc
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "deps.sh: installing ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi
