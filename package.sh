#!/bin/sh
# Builds the Debian package dist/wavelore_VERSION_ARCH.deb: installs what is missing
# (Debian 12 packages), builds the programs in build/ (or $BUILD) and packs them with
# CPack. Then: sudo apt install ./dist/wavelore_*.deb
set -eu
cd "$(dirname "$0")"
sh scripts/install-deps package
build=${BUILD:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# Only what the package holds: a package need not wait for the tests.
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target wavelore wavelore-cli wavelore_packaging
mkdir -p dist
(cd "$build" && cpack -G DEB)
ls dist/wavelore_*.deb
