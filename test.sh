#!/bin/sh
# Installs what is missing, builds Veldrimax with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite (each window suite on a virtual display
# server of its own), the short runs of the file readers' fuzz targets included.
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
# The suite runs once, in parallel. The tests that failed then run again, one at a time: one that
# fails again fails the run; one that passes alone passed only alone, a fault to mend, and is
# named on a "flaky:" line before CTest's summary (the run passes).
failed=build-test/Testing/Temporary/LastTestsFailed.log
rm -f "$failed"
if ctest --test-dir build-test --output-on-failure -j "$jobs"; then
    exit 0
fi
[ -s "$failed" ] || exit 1
firstFailures="$(cut -d: -f2 "$failed")"
rerun="$(mktemp)"
trap 'rm -f "$rerun"' EXIT
echo "Running the failed tests again, one at a time:"
status=0
ctest --test-dir build-test --output-on-failure --rerun-failed -j 1 >"$rerun" 2>&1 || status=$?
sed -n '/tests passed, .* tests failed out of/q;p' "$rerun"
for test in $firstFailures; do
    if [ "$status" -eq 0 ] || ! grep -qx "[0-9]*:$test" "$failed"; then
        echo "flaky: $test (failed in the parallel run, passed alone)"
    fi
done
sed -n '/tests passed, .* tests failed out of/,$p' "$rerun"
exit "$status"
