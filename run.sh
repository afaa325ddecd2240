#!/bin/sh
# Installs what is missing, builds Veldrimax and starts it in its data folder.
set -e
cd "$(dirname "$0")"
scripts/install-deps
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target veldrimax
cd build/data
exec ../veldrimax "$@"
