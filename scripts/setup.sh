# Shared set-up of scripts/run and scripts/test: installs what the build needs
# (only when something is missing, so a warm machine stays off the network),
# then configures and builds in build/.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${MP_BUILD_DIR:-$ROOT/build}"

MP_PACKAGES=(cmake ninja-build g++ ccache qtbase5-dev libqt5svg5-dev
  qt5-image-formats-plugins qttools5-dev-tools libexpat1-dev libminizip-dev
  zlib1g-dev pkgconf r-mathlib bison libbenchmark-dev xvfb xauth poppler-utils librsvg2-bin
  fonts-dejavu-core openbox xdotool libx11-dev libjpeg-dev mold libssl-dev)

mp_install_missing() {
  local missing=()
  for p in "${MP_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

mp_build() {
  export CCACHE_BASEDIR="$ROOT"
  export CCACHE_NOHASHDIR=1
  local jobs
  jobs="$(nproc)"
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${MP_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
  cmake --build "$BUILD_DIR" -j "$jobs"
}
