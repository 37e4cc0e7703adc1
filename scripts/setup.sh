#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libgl-dev
  libxcb1-dev libxcb-dpms0-dev libxcb-xtest0-dev
  libgtest-dev libuchardet-dev
  qt6-translations-l10n qt6-wayland
  xvfb openbox xfwm4 i3-wm awesome herbstluftwm kwin-x11 xdotool x11-utils trayer xterm zenity jq dbus-bin
  libsm-dev weston
  desktop-file-utils appstream dpkg-dev file imagemagick
  fonts-wqy-zenhei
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
