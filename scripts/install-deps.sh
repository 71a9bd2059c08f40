#!/usr/bin/env bash
# Installs the Debian packages VOSK needs to build, test and run.
# Quick and silent when everything is already installed.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6 libqt6svg6 qt6-translations-l10n
    firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
    zlib1g-dev libdeflate-dev libssl-dev libjpeg-dev libzip-dev libxlsxwriter-dev
    fonts-dejavu-core fonts-liberation2 poppler-utils openssl clang-format
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
    SUDO=(sudo -E)
fi

echo "Instalando pacotes: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
