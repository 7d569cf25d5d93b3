#!/usr/bin/env bash
# The page's batch against miralto-cli on one thread: a million random positions (the inputs of
# bench/cli_throughput.sh, and their codes) converted in Debian's Chromium, headless, through the
# batch panel (bench/page_batch.mjs), and by miralto-cli --threads 1 right after, the outputs equal
# to the byte. Run after the test command's page stage, which builds the page and installs
# playwright-core; WEB=DIR and NODE_MODULES=DIR for others, CLI=FILE for another miralto-cli (by
# default a release build of its own, as bench/cli_throughput.sh builds it).
# Usage: [ROUNDS=5] [WEB=build-web] [NODE_MODULES=build-web/node/node_modules] [CLI=FILE]
#        bench/page_batch.sh [LINES]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/positions.sh

lines=${1:-1000000}
rounds=${ROUNDS:-5}
web=${WEB:-build-web}
cli=${CLI:-}
if [ -z "$cli" ]; then
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRALTO_BUILD_UI=OFF \
    -DMIRALTO_BUILD_TESTS=OFF -DMIRALTO_BUILD_BINDINGS=OFF >/dev/null
  cmake --build build-bench --target miralto-cli >/dev/null
  cli=build-bench/cli/miralto-cli
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

generate "$lines" > "$work/dd.txt"
"$cli" --correction 0,0 encode < "$work/dd.txt" > "$work/codes.txt"
echo "$lines lines, $rounds rounds, $(nproc) cores; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
MIRALTO_NODE_MODULES=${NODE_MODULES:-build-web/node/node_modules} \
  node bench/page_batch.mjs "$web/page" "$cli" "$work" "$rounds"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
