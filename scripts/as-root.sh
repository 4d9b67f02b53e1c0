#!/usr/bin/env bash
# Runs the given command as root: as it is when already root, through sudo otherwise.
# Usage: scripts/as-root.sh COMMAND [ARGUMENT...]
set -euo pipefail

if [ "$(id -u)" -eq 0 ]; then
    exec "$@"
fi
exec sudo "$@"
