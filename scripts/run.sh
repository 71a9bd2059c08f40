#!/usr/bin/env bash
# Starts VOSK from its installation folder (bin/, database/, script/, img/, help/).
# The database and the settings live there and survive every rebuild.
set -euo pipefail

RAIZ="${1:?uso: run.sh <pasta da instalação>}"
mkdir -p "$RAIZ"/{bin,database,script,img,help}

PLATAFORMA=()
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    PLATAFORMA=(-platform offscreen)
fi

# The application server on the embedded database (created on the first start).
exec "$RAIZ/bin/vosk_svr" "${PLATAFORMA[@]}"
