#!/usr/bin/env bash
# ./build.sh run   builds Tallyra! and starts it
# ./build.sh test  builds Tallyra! and runs its tests
# ./build.sh sanitize  builds the logic with address and undefined-behaviour checks and runs its tests
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake g++ ninja-build ccache pkg-config gettext locales
          qt6-base-dev qt6-charts-dev qt6-tools-dev libqt6opengl6-dev libqt6svg6 libgl-dev
          libpugixml-dev libxlsxwriter-dev libzip-dev zlib1g-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth fonts-dejavu-core)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The formatter's tests read a United States and a German locale when the machine has them.
ensure_test_locales() {
    [ "$(id -u)" -eq 0 ] || return 0
    command -v localedef >/dev/null 2>&1 || return 0
    for l in en_US de_DE; do
        locale -a 2>/dev/null | grep -qi "^$l.utf-\?8$" || localedef -i "$l" -f UTF-8 "$l.UTF-8" >/dev/null 2>&1 || true
    done
}

# Paths relative to the checkout, so that several checkouts share one compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"

jobs() { echo "${TALLYRA_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

configure_and_build() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$(jobs)"
}

case "${1:-}" in
    run)
        install_missing
        configure_and_build build
        if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
            echo "No display found: run it under a virtual one with 'xvfb-run -a ./build.sh run'." >&2
            exit 1
        fi
        shift
        exec ./build/tallyra "$@"
        ;;
    test)
        install_missing
        ensure_test_locales
        configure_and_build build
        QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$(jobs)"
        ;;
    sanitize)
        install_missing
        ensure_test_locales
        configure_and_build build-sanitize -DTALLYRA_UI=OFF -DTALLYRA_SANITIZE=ON -DTALLYRA_BENCH=OFF
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
            ctest --test-dir build-sanitize --output-on-failure -j "$(jobs)"
        ;;
    *)
        echo "usage: ./build.sh run | test | sanitize" >&2
        exit 2
        ;;
esac
