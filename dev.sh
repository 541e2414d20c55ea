#!/usr/bin/env bash
# Set-up, build, run and test Zirkora on Debian. Installs what is missing.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
    cat <<'END'
usage: ./dev.sh COMMAND
Sets up, builds, runs and tests Zirkora on Debian; installs the packages that are missing.
  run             build the two programs only and start Zirkora
  test            build everything and run all tests
  test-sanitize   the same under AddressSanitizer and UndefinedBehaviorSanitizer
  lto             build everything once with link-time optimisation, where a type or
                  function defined differently in two files (the one-definition rule) is an error
  bench           build and run the benchmarks
  package         build the Debian package and check it, and an install
END
}

packages=(g++ cmake ninja-build libgtest-dev libbenchmark-dev qt6-base-dev qt6-translations-l10n qt6-tools-dev qt6-l10n-tools
          fonts-ipafont-gothic locales xvfb xauth
          pkg-config libpolyclipping-dev libboost-dev librsvg2-bin libxml2-utils libpng-dev nlohmann-json3-dev
          libcli11-dev python3-ezdxf libgif-dev python3-pil
          openbox x11-utils xdotool wmctrl bindfs
          libgeos-dev
          libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev
          libocct-data-exchange-dev lib3mf-dev)
# What the tests read the files back with, beyond the build's own: a CAD program's
# DXF reader (about 3 minutes and 1 GB to install on a fresh machine) and a slicer
# that reads the 3MF files (a quarter of a GB).
test_packages=(freecad-python3 prusa-slicer)
# What the package step builds and checks the package with.
package_tools=(dpkg-dev file man-db desktop-file-utils appstream lintian shared-mime-info)

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

deps() { # [more packages...]
    local missing=()
    for p in "${packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
    fi
}

# The tests check that a comma-decimal locale changes nothing.
test_locale() {
    if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
        as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
        grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
        as_root locale-gen >/dev/null
    fi
}

jobs=$(nproc 2>/dev/null || echo 2)

configure() { # build-folder [cmake options...]
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

build() { # build-folder [cmake options...]
    configure "$@"
    cmake --build "$1" -j "$jobs"
}

run_tests() { # build-folder
    ( cd "$1" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 300 )
}

case "${1:-}" in
run)
    deps
    # Only the programs and what they link: the tests and benchmarks wait for `test`.
    configure build
    cmake --build build -j "$jobs" --target zirkora zirkora-export
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "No display found: starting Zirkora on a virtual X server (xvfb-run)."
        exec xvfb-run -a build/zirkora
    fi
    exec build/zirkora
    ;;
test)
    deps "${test_packages[@]}"
    test_locale
    build build
    run_tests build
    ;;
test-sanitize)
    deps "${test_packages[@]}"
    test_locale
    build build-sanitize -DZIRKORA_SANITIZE=ON -DZIRKORA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
    run_tests build-sanitize
    ;;
lto)
    deps
    # The link sees every file at once and compares the types that share a name.
    odr="-Wodr -Werror=odr -Werror=lto-type-mismatch"
    build build-lto -DCMAKE_BUILD_TYPE=Release -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON \
        -DCMAKE_CXX_FLAGS="$odr" -DCMAKE_EXE_LINKER_FLAGS="$odr"
    ;;
bench)
    deps
    build build -DCMAKE_BUILD_TYPE=Release
    build/bench/bench_core
    if [ -x build/bench/bench_cli ]; then build/bench/bench_cli; fi
    if [ -x build/bench/bench_work ]; then build/bench/bench_work; fi
    if [ -x build/bench/bench_workbench ]; then QT_QPA_PLATFORM=offscreen build/bench/bench_workbench; fi
    if [ -x build/bench/bench_app ]; then
        QT_QPA_PLATFORM=offscreen build/bench/bench_app --benchmark_filter=-Cold
        # A cold start is the first one in a fresh process: one process per run.
        for what in Zirkora Bare; do
            for i in 1 2 3 4 5 6 7 8 9; do
                QT_QPA_PLATFORM=offscreen build/bench/bench_app --benchmark_filter="Cold_$what" 2>/dev/null |
                    awk '/^BM_/ {print $2}'
            done | sort -n | awk -v w="$what" '{v[NR]=$1} END {print "cold start to first frame, " w ": median " v[int((NR+1)/2)] " ms of " NR " runs"}'
        done
    fi
    ;;
package)
    deps "${package_tools[@]}"
    build build
    ./desktop/check-package build
    ;;
help | -h | --help)
    usage
    ;;
*)
    [ -z "${1:-}" ] || echo "dev.sh: unknown command: $1" >&2
    usage >&2
    exit 2
    ;;
esac
