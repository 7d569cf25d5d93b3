#!/usr/bin/env bash
# The page's map: what the basemap adds to the page's module (the size of its table and of its
# reader, as the page's build compiled them), and in Chromium the first map after the page is ready
# and a full redraw during a pan (bench/page_map.mjs). Run after the test command's page stage,
# which builds the page and installs playwright-core; WEB=DIR and NODE_MODULES=DIR for others.
# Usage: [WEB=build-web] [NODE_MODULES=build-web/node/node_modules] bench/page_map.sh
set -euo pipefail
cd "$(dirname "$0")/.."
web=${WEB:-build-web}
objects=$web/map/CMakeFiles/miralto_map.dir
# Debian's emscripten brings LLVM 14, not always its unversioned names.
size_tool=$(command -v llvm-size || command -v llvm-size-14)
for object in basemap_data basemap; do
  # text and data as the module links them (llvm-size of the WebAssembly object)
  "$size_tool" "$objects/$object.cpp.o" | awk -v name="$object" 'NR == 2 {
    printf "%s: %d bytes of code, %d of data\n", name, $1, $2 }'
done
for file in miralto.wasm miralto.js map.js; do
  printf '%s: %d bytes (%d gzipped)\n' "$file" "$(stat -c %s "$web/page/$file")" \
    "$(gzip -9c "$web/page/$file" | wc -c)"
done
MIRALTO_NODE_MODULES=${NODE_MODULES:-build-web/node/node_modules} node bench/page_map.mjs "$web/page"
