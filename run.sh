#!/bin/sh
# Installs what is missing, builds Veldrimax and starts it in its data folder, with the model
# file named on the command line, if any (./run.sh tank.s3o).
set -e
# The program runs in its data folder: a file named relative to here is named in full.
for argument; do
    shift
    case "$argument" in
    -*) set -- "$@" "$argument" ;;
    *) set -- "$@" "$(realpath -m -- "$argument")" ;;
    esac
done
cd "$(dirname "$0")"
scripts/install-deps
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target veldrimax
cd build/data
exec ../veldrimax "$@"
