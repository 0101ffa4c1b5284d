#!/usr/bin/env bash
# Installs what is missing, builds and plays: a window when there is a display, else a headless
# autoplay run that prints its result.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/bootstrap.sh
./scripts/configure-build.sh
cmake --build build -j "$(nproc)" --target skyramp
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/skyramp "$@"
fi
# The rivals log every tick while they glide; the run's result line is what matters here.
exec ./build/skyramp --headless --autoplay --log-level warning "$@"
