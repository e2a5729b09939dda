#!/usr/bin/env bash
# One entry for a fresh Debian 12 machine:
#   scripts/setup.sh run    install what is missing, build, start the game
#   scripts/setup.sh test   install what is missing, build, run every test
set -euo pipefail
mode=${1:-run}
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 4)

# The cheapest check first: every include follows the layers.
if [ "$mode" = test ]; then
  "$root/scripts/check_layers.sh"
fi

packages=(build-essential cmake pkg-config libsdl2-dev libgl1-mesa-dev libglu1-mesa-dev
  libgl1-mesa-dri libegl-mesa0 libgtest-dev libgmock-dev libfreetype-dev fonts-dejavu-core
  zlib1g-dev)
if [ "$mode" = test ]; then
  packages+=(xvfb xauth x11-utils xdotool libx11-dev clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=$root/build
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs"

case "$mode" in
  run)
    exec "$build/app/quorvel-dantz"
    ;;
  test)
    (cd "$build" && ctest --output-on-failure -j"$jobs")
    # Second configuration: sanitizers, with the pool on plain malloc so
    # that use after release is seen.
    san=$root/build-san
    cmake -S "$root" -B "$san" -DCMAKE_BUILD_TYPE=Debug -DQD_SANITIZE=ON -DQD_POOL_MALLOC=ON >/dev/null
    cmake --build "$san" -j"$jobs"
    (cd "$san" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs")
    ;;
  *)
    echo "usage: $0 run|test" >&2; exit 2
    ;;
esac
