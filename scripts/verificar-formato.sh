#!/usr/bin/env bash
# Every C++ source of the repository on the root .clang-format: lists the files that are not
# and fails. `bash scripts/verificar-formato.sh --aplicar` formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t fontes < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--aplicar" ]; then
    printf '%s\0' "${fontes[@]}" | xargs -0 -P "$(nproc)" -n 40 clang-format -i
    exit 0
fi

# One clang-format per file, several at once; each names its file when it is off the format.
mapfile -t fora < <(printf '%s\0' "${fontes[@]}" \
    | xargs -0 -P "$(nproc)" -I{} sh -c 'clang-format --dry-run -Werror "$1" >/dev/null 2>&1 || echo "$1"' _ {} \
    | sort)
if [ ${#fora[@]} -gt 0 ]; then
    echo "Fora do formato (.clang-format): ${#fora[@]} arquivo(s); 'make formatar' os formata:"
    printf '  %s\n' "${fora[@]}"
    exit 1
fi
echo "Formato: ${#fontes[@]} arquivos conferidos, nenhum fora do .clang-format."
