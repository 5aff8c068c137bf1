#!/bin/sh
# Installs what is missing (Debian 12 packages), builds Wavelore and runs every test
# through ctest. Arguments are passed to ctest (e.g. -R media).
set -eu
cd "$(dirname "$0")"
sh scripts/install-deps
sh scripts/build
jobs=$(nproc 2>/dev/null || echo 2)
exec ctest --test-dir build --output-on-failure -j "$jobs" "$@"
