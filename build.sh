#!/usr/bin/env bash
# ./build.sh run   builds Tallyra! and starts it
# ./build.sh test  builds Tallyra! and runs its tests, then runs them again in a decimal-comma country
# ./build.sh sanitize  builds the logic with address and undefined-behaviour checks and runs its tests
# ./build.sh fuzz [seconds]  builds the file readers' fuzz targets with clang and runs each for the seconds
#                            given (60 by default) from the sample files
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake g++ lld ninja-build ccache pkg-config gettext locales
          qt6-base-dev qt6-charts-dev qt6-tools-dev libqt6opengl6-dev libqt6svg6 qt6-image-formats-plugins libgl-dev
          libpugixml-dev libxlsxwriter-dev libzip-dev zlib1g-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth fonts-dejavu-core
          # the tests read the PDFs they print back with these
          poppler-utils)
# Only the fuzz command needs these: clang and its libFuzzer runtime.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The suite runs a second time in a German locale, and the formatter's tests read a United States one: both are
# generated where the machine lacks them (as root, or through sudo as the packages are installed).
ensure_test_locales() {
    command -v localedef >/dev/null 2>&1 || return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    for l in en_US de_DE; do
        locale -a 2>/dev/null | grep -qi "^$l.utf-\?8$" || $sudo localedef -i "$l" -f UTF-8 "$l.UTF-8" >/dev/null 2>&1 || true
    done
}

# The whole suite twice: in the tests' own C.UTF-8, then with every test program's C library in a decimal-comma
# country (tests/support/test_locale.h), where a file, export or engine conversion that follows the process's
# locale fails. Both runs go to the end; the command fails when either did.
run_suite_in_both_countries() {
    local dir=$1 failed=0
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure -j "$(jobs)" || failed=1
    if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
        echo "The de_DE.UTF-8 locale is not installed: run ./build.sh test as root once to generate it." >&2
        return 1
    fi
    echo "The suite again in a decimal-comma country (de_DE.UTF-8):"
    TALLYRA_TEST_LOCALE=de_DE.UTF-8 QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure -j "$(jobs)" \
        || failed=1
    return $failed
}

# Paths relative to the checkout, so that several checkouts share one compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"

jobs() { echo "${TALLYRA_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

configure_and_build() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$(jobs)"
}

configure_and_build_targets() {
    local dir=$1 targets=$2; shift 2
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    # shellcheck disable=SC2086
    cmake --build "$dir" -j "$(jobs)" --target $targets
}

# Each target runs from its seeds into a corpus of its own under build-fuzz/corpus; a finding is kept in
# build-fuzz/findings and fails the command after every target has run. The edge counts after the seeds
# and at the end show how far each run reached.
run_fuzz_targets() {
    local seconds=$1 failed=0 name seeds log
    mkdir -p build-fuzz/corpus build-fuzz/findings build-fuzz/logs
    for entry in "documents:tests/data/documents" "settings:tests/data/fuzz/settings" \
                 "import:tests/data/fuzz/import" "prices:tests/data/fuzz/prices tests/data/options" \
                 "auto_limits:resources/auto.xml" "schedule_file:tests/data/cashflow" \
                 "report_template:resources/reports tests/data/reports" "record_files:tests/data/fuzz/records" \
                 "buffers:tests/data/documents tests/data/fuzz/records"; do
        name=${entry%%:*}; seeds=${entry#*:}
        mkdir -p "build-fuzz/corpus/$name"
        local dirs=()
        for s in $seeds; do
            if [ -f "$s" ]; then cp -n "$s" "build-fuzz/corpus/$name/"; else dirs+=("$s"); fi
        done
        log="build-fuzz/logs/$name.log"
        echo "Fuzzing $name for ${seconds} s"
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
            "build-fuzz/tests/tallyra_fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="build-fuzz/findings/$name-" "build-fuzz/corpus/$name" "${dirs[@]}" >"$log" 2>&1 \
            || { echo "  FOUND: see $log and build-fuzz/findings/"; failed=1; }
        local start end
        start=$(grep -m1 -o 'INITED cov: [0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
        end=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo "?")
        echo "  edges: $start after the seeds, $end at the end"
    done
    return $failed
}

case "${1:-}" in
    run)
        install_missing
        # Only the program and the resources it reads; the tests and benchmarks are built by test.
        configure_and_build_targets build tallyra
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
        run_suite_in_both_countries build
        ;;
    sanitize)
        install_missing
        ensure_test_locales
        configure_and_build build-sanitize -DTALLYRA_UI=OFF -DTALLYRA_SANITIZE=ON -DTALLYRA_BENCH=OFF
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
            ctest --test-dir build-sanitize --output-on-failure -j "$(jobs)"
        ;;
    fuzz)
        seconds=${2:-60}
        case "$seconds" in ''|*[!0-9]*) echo "usage: ./build.sh fuzz [seconds]" >&2; exit 2;; esac
        install_missing "${FUZZ_PACKAGES[@]}"
        CC=clang CXX=clang++ configure_and_build_targets build-fuzz \
            "tallyra_fuzz_documents tallyra_fuzz_settings tallyra_fuzz_import tallyra_fuzz_prices tallyra_fuzz_auto_limits tallyra_fuzz_schedule_file \
             tallyra_fuzz_report_template tallyra_fuzz_record_files tallyra_fuzz_buffers" \
            -DTALLYRA_UI=OFF -DTALLYRA_BENCH=OFF -DTALLYRA_FUZZ=ON
        run_fuzz_targets "$seconds"
        ;;
    *)
        echo "usage: ./build.sh run | test | sanitize | fuzz [seconds]" >&2
        exit 2
        ;;
esac
