#!/bin/sh
# Installs what is missing (Debian 12 packages), builds Wavelore and starts it.
# Arguments are passed to the program.
set -eu
cd "$(dirname "$0")"
sh scripts/install-deps
sh scripts/build
exec ./build/wavelore "$@"
