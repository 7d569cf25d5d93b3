#!/usr/bin/env bash
# Installs what is missing, builds everything, then runs every test: the whole suite, then the
# core, correction store and batch converter tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (built without 128-bit integers, as MSVC builds are), then the same and
# the native window built for Windows and run under Wine, then the page built with emscripten and
# tested in Chromium, then the QGIS plugin, then a short run of every fuzz target. The builds come
# first, while the packages only the tests use are still being installed. FUZZ_SECONDS sets the
# fuzz time per target (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh

# clang builds the sanitizer build, which follows the suite's. One apt run for all of it: a
# second would wait for the network again.
postgresql_packages
need_packages "${BUILD_PACKAGES[@]}" "${BINDINGS_PACKAGES[@]}" "${SUITE_BUILD_PACKAGES[@]}" \
  "${FUZZ_PACKAGES[@]}" "${FRESH_ROOT_PACKAGES[@]}" "${POSTGRESQL_NEEDED[@]}"
ensure_locales "${TEST_LOCALES[@]}"
# The locales exist now: a test that needs one fails rather than skips.
export MIRALTO_REQUIRE_LOCALES=1

# The rest comes in the background, in two steps one after the other, so that the builds never
# wait for the network or the disk and nothing is installed under a running test: first what the
# Windows and page builds need (MinGW-w64, Wine, emscripten, libcsv's source, the page's Node.js
# modules), then what only the tests use (some 2 GB unpacked on a fresh machine). The first step
# holds a lock while it works, which the Windows build waits on, and leaves a mark when it is done.
mkdir -p build build-web/node
cp tests/web/package.json tests/web/package-lock.json build-web/node/
rm -f build/install-builds.done
exec 8>build/install-builds.lock
flock 8
(
  # The programs the steps start do not keep the lock.
  (
    need_packages "${WINDOWS_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
    need_npm
    debian_source libcsv build-windows/sources >/dev/null
    debian_source libcsv build-web/sources >/dev/null
    # playwright-core as the lock file pins it, without a browser of its own: Debian's Chromium.
    PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefix build-web/node --no-audit --no-fund
  ) 8>&-
  touch build/install-builds.done
  flock -u 8
  need_packages "${TEST_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${BINDINGS_TEST_PACKAGES[@]}" \
    "${WEB_TEST_PACKAGES[@]}" "${QGIS_PACKAGES[@]}" 8>&-
) >build/install.log 2>&1 &
later_packages=$!
exec 8>&-
# The fresh Debian 12 root with QGIS that the QGIS stage installs the packages on: some three
# CPU-minutes, mostly unpacking, at the lowest priority beside the builds; its test waits for it.
nice -n 19 tests/qgis/deb_in_fresh_root.sh --prepare build/fresh-root >build/fresh-root.log 2>&1 &

# The configurations are the presets of CMakePresets.json, each in a build folder of its own. The
# Python module is built for, and tested with, Debian's Python, whatever python3 comes first on the
# PATH. The suite is built as the release packages are (flags, prefix), so that the package test
# packages this build rather than building everything again.
release_flags
cmake --preset default -DPython3_EXECUTABLE=/usr/bin/python3 "${RELEASE_FLAGS[@]}" \
  -DCMAKE_INSTALL_PREFIX=/usr
cmake --build --preset default

echo "== Sanitizers: the build (the suite's tests without the window, with ASan and UBSan)"
cmake --preset sanitize
cmake --build --preset sanitize

flock build/install-builds.lock true
[ -f build/install-builds.done ] || { wait "$later_packages" || true; cat build/install.log >&2; exit 1; }
# The Wine prefixes the Windows tests run in (cmake/WindowsDependencies.cmake, and the window's
# own in tests/win32), set up beside the builds (about 20 s each, nearly all of it waiting) and
# before the tests, so that parallel tests do not race to create one and the window's tests do
# not wait for theirs.
wine_prefixes=()
for prefix in wineprefix wineprefix-window wineprefix-dpi wineprefix-language; do
  env WINEPREFIX="$PWD/build-windows/$prefix" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= \
    sh -c 'wineboot --init && wineserver --wait' 2>/dev/null &
  wine_prefixes+=($!)
done

echo "== Windows: the build (the same tests and the native window, with MinGW-w64)"
libcsv=$(debian_source libcsv build-windows/sources)
cmake --preset windows -DMIRALTO_LIBCSV_SOURCE_DIR="$PWD/$libcsv"
cmake --build --preset windows

echo "== The page: the build (emscripten)"
scripts/web.sh build -DMIRALTO_NATIVE_CLI="$PWD/build/cli/miralto-cli" \
  -DMIRALTO_NODE_MODULES="$PWD/build-web/node/node_modules"

echo "== Fuzzing: the build (clang)"
fuzz/run.sh build

wait "$later_packages" || { cat build/install.log >&2; exit 1; }
echo "== The suite's tests"
ctest --preset default

echo "== Sanitizers: the same tests without the window, under ASan and UBSan"
ctest --preset sanitize

echo "== Windows: the tests, run under Wine"
for prefix in "${wine_prefixes[@]}"; do wait "$prefix"; done
ctest --preset windows

echo "== The page: the shared tables under Node.js, the page in Chromium"
ctest --preset web
echo "The page's screenshot: build-web/page-screenshot.png, with its map: build-web/page-map-screenshot.png"

echo "== QGIS: the plugin under qgis.core and in QGIS itself, on a virtual X server" && scripts/test_qgis.sh

echo "== Fuzzing every target for ${FUZZ_SECONDS:-10} seconds"
fuzz/run.sh "${FUZZ_SECONDS:-10}"
