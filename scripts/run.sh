#!/usr/bin/env bash
# Installs what is missing, builds Tavrelo and starts it in its data folder
# (TAVRELO_DADOS, by default ~/tavrelo-dados, created if missing).
set -euo pipefail
SRC="$(cd "$(dirname "$0")/.." && pwd)"
bash "$SRC/scripts/install-deps.sh"
cmake -S "$SRC" -B "$SRC/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRELO_TESTS=OFF \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
cmake --build "$SRC/build/release" -j "$(nproc)"
DADOS="${TAVRELO_DADOS:-$HOME/tavrelo-dados}"
mkdir -p "$DADOS"
cd "$DADOS"
exec "$SRC/build/release/app/tavrelo" "$@"
