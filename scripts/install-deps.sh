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
  # printing goes through the CUPS library
  libcups2-dev
  # the print tests run a CUPS scheduler of their own (gziptoany passes their jobs through)
  cups-daemon cups-core-drivers
  # the tests run in the users' locale, pt_BR.UTF-8
  locales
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
# The users' locale, which the tests run in, generated once.
if ! locale -a 2>/dev/null | grep -qix 'pt_BR\.utf-\?8'; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  if grep -q '^# *pt_BR.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    $SUDO sed -i 's/^# *\(pt_BR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^pt_BR.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'pt_BR.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null
fi
