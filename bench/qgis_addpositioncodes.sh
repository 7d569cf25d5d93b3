#!/usr/bin/env bash
# Builds the Python module and the QGIS plugin in release mode, installs QGIS, and runs
# bench/qgis_addpositioncodes.py with Debian's Python (QGIS's).
# Usage: bench/qgis_addpositioncodes.sh [POINTS]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
need_packages "${BUILD_PACKAGES[@]}" "${BINDINGS_PACKAGES[@]}" "${QGIS_PACKAGES[@]}"
cmake -S . -B build-bench-qgis -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRALTO_BUILD_UI=OFF \
  -DMIRALTO_BUILD_TESTS=OFF -DMIRALTO_BUILD_BINDINGS=ON -DPython3_EXECUTABLE=/usr/bin/python3 \
  >/dev/null
cmake --build build-bench-qgis --target miralto_python miralto_qgis_plugin >/dev/null
PATH="/usr/bin:$PATH" PYTHONPATH=build-bench-qgis/bindings/python \
  /usr/bin/python3 bench/qgis_addpositioncodes.py build-bench-qgis/qgis "$@"
