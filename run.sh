#!/usr/bin/env bash
# Installs what is missing, builds the release program, creates the default
# installation when there is none and starts VEQ on it. Arguments go to the program
# (the firm switch: KEINE, FIRMA, KDFIRMA or T).
set -euo pipefail
cd "$(dirname "$0")"
# ccache keys on paths relative to the checkout, so every clone on this machine (CI's
# among them) shares the objects another compiled; without ccache nothing changes.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

scripts/deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEQ_TESTS=OFF -DVEQ_BENCH=OFF >/dev/null
cmake --build build/release --target veq veq-install -j "$(nproc)"

home="${XDG_DATA_HOME:-$HOME/.local/share}/veq"
if [[ ! -d "$home" ]] || [[ -z "$(ls -A "$home" 2>/dev/null)" ]]; then
  build/release/app/veq-install "$home"
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "run.sh: keine grafische Anzeige (DISPLAY ist nicht gesetzt)." >&2
  echo "        Ohne Bildschirm so starten:  xvfb-run ./run.sh" >&2
  exit 2
fi

exec build/release/app/veq "$@"
