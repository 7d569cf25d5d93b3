#!/usr/bin/env bash
# The QGIS stage of the test command: installs QGIS (only for this stage) and runs the QGIS
# plugin's tests over the suite's build (build/, by `cmake --preset default`): the plugin under
# qgis.core on the offscreen platform against miralto-cli, the plugin loaded by QGIS itself on
# a virtual X server with a fresh profile, and the Debian packages that the suite's package test
# left in build/packages installed on a fresh Debian 12 root with QGIS (build/fresh-root).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh

need_packages "${QGIS_PACKAGES[@]}" "${FRESH_ROOT_PACKAGES[@]}"
# The plugin is staged at build time; a build configured before Qt 5's lrelease came has none.
if ! cmake --build --preset default --target miralto_qgis_plugin >/dev/null 2>&1; then
  cmake --preset default >/dev/null
  cmake --build --preset default --target miralto_qgis_plugin miralto-cli
fi
ctest --preset qgis
