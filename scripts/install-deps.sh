#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that building, running and testing Tavrelo need.
# Only what is missing is installed, so a second run costs nothing.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools libqt6opengl6-dev libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  zlib1g-dev libssl-dev libcurl4-openssl-dev libzip-dev libsqlite3-dev
  fonts-liberation poppler-utils libdbd-xbase-perl python3 python3-pyftpdlib
  xvfb xauth cups-client zbar-tools
  # the print tests run a CUPS scheduler of their own (gziptoany passes their jobs through)
  cups-daemon cups-core-drivers
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
