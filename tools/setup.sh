#!/usr/bin/env bash
# Installs the Debian packages that building, running, testing and linting the game need.
# Only packages that dpkg-query reports missing are installed; safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libx11-dev libglew-dev libpng-dev libglm-dev
  libcurl4-openssl-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libgl-dev libxtst-dev
  clang libclang-rt-14-dev
  clang-format clang-tidy
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

cmd=(sh -c "apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y ${missing[*]}")
if [[ $(id -u) -eq 0 ]]; then
  "${cmd[@]}"
elif command -v sudo >/dev/null 2>&1; then
  sudo "${cmd[@]}"
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run as root:" >&2
  echo "  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y ${missing[*]}" >&2
  exit 1
fi
