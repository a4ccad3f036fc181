#!/bin/sh
# Installs, on a Debian machine, every package that the build, the tests and
# the gallery need.  Safe to run again: apt-get runs only when something is
# missing.
set -eu

packages="cmake g++ make clang libclang-rt-14-dev pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-qpa-plugins libpng-dev libjpeg-dev zlib1g-dev libasound2-dev
  fonts-dejavu-core xvfb xdotool x11-utils"

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

echo "installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
