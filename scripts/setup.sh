#!/usr/bin/env bash
# Installs the Debian packages that building and running the reader need, when any is missing:
# scripts/setup.sh [MORE_PACKAGES...] (scripts/setup-tests.sh names the test tools).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  libxcb1-dev libxcb-dpms0-dev
  libuchardet-dev
  # reading aloud: Qt TextToSpeech (its CMake files need the QML headers) and its plugin for
  # speech-dispatcher
  qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin
  libopencc-dev # 繁简转换: the library and, through it, its phrase tables
  # the sync password in the desktop's secret store; QtKeychain opens libsecret at run time
  qtkeychain-qt6-dev libsecret-1-0
  qt6-translations-l10n qt6-wayland
  fonts-wqy-zenhei
  dpkg-dev file # the Debian package (scripts/package.sh)
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
