#!/bin/sh
# Installs what is missing, builds Veldrimax and starts it, with the model file named on the
# command line, if any (./run.sh tank.s3o). The program finds its data folder beside itself, so
# it runs in the folder it was started from.
set -e
root="$(dirname "$0")"
"$root/scripts/install-deps"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" --target veldrimax
exec "$root/build/veldrimax" "$@"
