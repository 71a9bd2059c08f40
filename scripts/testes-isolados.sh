#!/usr/bin/env bash
# Runs every function of every window test alone, each in a process of its own (a Qt Test
# program given one function's name runs only that function), so a function that leans on what
# an earlier one stored fails here. The window tests are the test programs that link Qt Widgets.
# Programs run side by side, JOBS at a time; the functions of one program one after another.
#
# Usage: scripts/testes-isolados.sh <pasta do build> [trabalhos=3] [padrão]
# With a pattern (grep -E), only the programs whose path matches it (tests/shell/, say).
set -euo pipefail

BUILD="$(cd "${1:?uso: testes-isolados.sh <pasta do build> [trabalhos]}" && pwd)"
JOBS="${2:-3}"
PADRAO="${3:-}"
export VOSK_SOURCE_DIR="$(cd "$(dirname "$0")/.." && pwd)"
export QT_QPA_PLATFORM=offscreen

SAIDA="$(mktemp -d)"
trap 'rm -rf "$SAIDA"' EXIT
export SAIDA

# One program: each function alone; a failure leaves the end of its output in $SAIDA.
rodar_programa() {
    local programa="$1" nome funcao registro
    nome="$(basename "$programa")"
    local funcoes=0 falhas=0
    while IFS= read -r funcao; do
        funcao="${funcao%"()"}"
        [ -n "$funcao" ] || continue
        funcoes=$((funcoes + 1))
        registro="$SAIDA/$nome.$funcao.log"
        if (cd "$(dirname "$programa")" && timeout -k 10 600 "$programa" "$funcao") >"$registro" 2>&1; then
            rm -f "$registro"
        else
            falhas=$((falhas + 1))
            echo "$nome $funcao" >>"$SAIDA/falhas"
        fi
    done < <("$programa" -functions 2>/dev/null)
    echo "$nome: $funcoes funções, $falhas falharam sozinhas"
}
export -f rodar_programa

find "$BUILD/tests" -type f -executable -name 'tst_*' | grep -E -- "${PADRAO:-.}" | sort |
    while IFS= read -r programa; do
        if readelf -d "$programa" 2>/dev/null | grep -q 'libQt6Widgets'; then
            printf '%s\0' "$programa"
        fi
    done | xargs -0 -n 1 -P "$JOBS" bash -c 'rodar_programa "$1"' _

if [ -s "$SAIDA/falhas" ]; then
    echo
    echo "Funções que falharam quando rodadas sozinhas:"
    sort "$SAIDA/falhas" | while read -r nome funcao; do
        echo "--- $nome $funcao"
        registro="$SAIDA/$nome.$funcao.log"
        grep -E '^(FAIL!|   Loc:|QFATAL)' "$registro" | head -6 || tail -n 5 "$registro"
    done
    exit 1
fi
echo "Todas as funções dos testes de janela passaram sozinhas."
