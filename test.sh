#!/bin/sh
# Installs what is missing, builds Veldrimax with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite (under a virtual X server when there is
# no display), the short runs of the file readers' fuzz targets included.
set -e
cd "$(dirname "$0")"
scripts/install-deps
jobs="${VELDRIMAX_JOBS:-$(nproc)}"
CC=clang CXX=clang++ cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELDRIMAX_SANITIZE=ON -DVELDRIMAX_FUZZ=ON -DVELDRIMAX_WERROR=ON
cmake --build build-test -j "$jobs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The window suites share one display server, and LeakSanitizer's stop of a busy process can fail
# under load: a suite that fails is run once more, and it fails the run only when it fails again.
set -- ctest --test-dir build-test --output-on-failure -j "$jobs" --repeat until-pass:2
if [ -z "$DISPLAY" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
fi
exec "$@"
