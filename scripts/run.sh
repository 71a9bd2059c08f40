#!/usr/bin/env bash
# Starts VOSK from its installation folder (bin/, database/, script/, img/, help/).
# The database and the settings live there and survive every rebuild.
#
# With a desktop: the client, which starts the application server beside it (on the embedded
# database) when none listens on this machine. Without one: the server alone, headless.
set -euo pipefail

RAIZ="${1:?uso: run.sh <pasta da instalação>}"
mkdir -p "$RAIZ"/{bin,database,script,img,help}
BIN="$RAIZ/bin"

# First run of this installation: a support password of its own, stored hashed by the server
# and enciphered in the client's settings, so the client's first-run set-up can create the
# administrator. Nothing is built in; once the administrator exists the server refuses it.
preparar_primeira_execucao() {
    [ -e "$BIN/vosk_clt.ini" ] && return 0
    local senha
    senha="$(head -c 24 /dev/urandom | base64 | tr -d '/+=\n')"
    if printf '%s\n' "$senha" | "$BIN/vosk_svr" -platform offscreen --senha-suporte >/dev/null; then
        printf '%s\n' "$senha" | "$BIN/vosk_clt_suporte" "$BIN"
    else
        echo "run.sh: não foi possível gravar a senha do suporte; o cliente pedirá o login." >&2
    fi
}

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    preparar_primeira_execucao
    exec "$BIN/vosk_clt"
fi

# No desktop: the application server on the embedded database (created on the first start).
exec "$BIN/vosk_svr" -platform offscreen
