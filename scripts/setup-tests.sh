#!/usr/bin/env bash
# Installs what building and running need and, besides, the tools the tests use: the test
# framework, an X server with window managers and other programs' windows, and the checkers.
set -euo pipefail
test_packages=(
  libgtest-dev libxcb-xtest0-dev libxcb-damage0-dev qt6-qpa-plugins
  clang libclang-rt-14-dev # the fuzz targets (libFuzzer)
  xvfb openbox xfwm4 i3-wm awesome herbstluftwm kwin-x11 weston
  xdotool wmctrl x11-utils trayer xterm zenity jq dbus-bin libsm-dev
  desktop-file-utils appstream imagemagick
  apache2 openssl # a real WebDAV server for sync, with a certificate of its own
  gnome-keyring dbus-daemon # a real Secret Service for the sync password, on a bus of its own
  speech-dispatcher speech-dispatcher-espeak-ng espeak-ng xclip # reading aloud, a real server
)
exec "$(dirname "$0")/setup.sh" "${test_packages[@]}"
