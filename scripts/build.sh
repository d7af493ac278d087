#!/usr/bin/env bash
# Sets up what is missing and builds brumo into build/ (release with debug info).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# npm ci of the IDE's page: Playwright drives Debian's Chromium and must not
# fetch a browser.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build
