#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the whole suite, then the core,
# correction store and batch converter tests under AddressSanitizer and UndefinedBehaviorSanitizer
# (built without 128-bit integers, as MSVC builds are), then the same and the native window built
# for Windows and run under Wine, then the page built with emscripten and tested in Chromium, then
# a short run of every fuzz target. FUZZ_SECONDS sets the fuzz time per target (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh

need_packages "${BUILD_PACKAGES[@]}" "${BINDINGS_PACKAGES[@]}" "${SUITE_BUILD_PACKAGES[@]}" \
  "${FRESH_ROOT_PACKAGES[@]}"
need_postgresql_packages
ensure_locales "${TEST_LOCALES[@]}"
# The locales exist now: a test that needs one fails rather than skips.
export MIRALTO_REQUIRE_LOCALES=1

# What only the tests use (the suite's and the later stages': Windows, the page, QGIS; five
# minutes of apt on a fresh machine) and the page's Node.js modules come in the background while
# the suite compiles, which leaves the network and the disk idle; the suite's tests wait for them,
# so that nothing is installed under a running test.
mkdir -p build-web/node
cp tests/web/package.json tests/web/package-lock.json build-web/node/
(
  need_packages "${TEST_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${BINDINGS_TEST_PACKAGES[@]}" \
    "${WINDOWS_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}" "${QGIS_PACKAGES[@]}"
  need_npm
  # playwright-core as the lock file pins it, without a browser of its own: Debian's Chromium runs.
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefix build-web/node --no-audit --no-fund
) >build-web/node/install.log 2>&1 &
later_packages=$!
# The fresh Debian 12 root with QGIS that the QGIS stage installs the packages on: some five
# minutes, mostly download and unpacking, beside the builds and at the lowest priority, so that it
# takes what they leave of the cores; its test waits for it. Made later, beside the tests, it was
# still unpacking when the QGIS stage came.
mkdir -p build
nice -n 19 tests/qgis/deb_in_fresh_root.sh --prepare build/fresh-root >build/fresh-root.log 2>&1 &

# The configurations are the presets of CMakePresets.json, each in a build folder of its own. The
# Python module is built for, and tested with, Debian's Python, whatever python3 comes first on the
# PATH. The suite is built as the release packages are (flags, prefix), so that the package test
# packages this build rather than building everything again.
release_flags
cmake --preset default -DPython3_EXECUTABLE=/usr/bin/python3 "${RELEASE_FLAGS[@]}" \
  -DCMAKE_INSTALL_PREFIX=/usr
cmake --build --preset default
# The sanitizer build (the same tests without the window, with ASan and UBSan) compiles next, while
# the packages the tests need may still be coming: on a fresh minimal machine they take minutes
# beyond the suite's build, which the cores would otherwise spend waiting.
echo "== Sanitizers: the build"
cmake --preset sanitize
cmake --build --preset sanitize
wait "$later_packages" || { cat build-web/node/install.log >&2; exit 1; }
echo "== The suite's tests"
ctest --preset default

echo "== Sanitizers: the same tests without the window, under ASan and UBSan"
ctest --preset sanitize

echo "== Windows: the same tests and the native window cross-built with MinGW-w64, run under Wine"
need_packages "${WINDOWS_PACKAGES[@]}"
libcsv=$(debian_source libcsv build-windows/sources)
cmake --preset windows -DMIRALTO_LIBCSV_SOURCE_DIR="$PWD/$libcsv"
# The Wine prefix the tests run in (see cmake/WindowsDependencies.cmake), set up while the build
# compiles (about 20 s, nearly all of it waiting; the build runs no Windows program) and before the
# tests start, so that parallel tests do not race to create it.
env WINEPREFIX="$PWD/build-windows/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= \
  sh -c 'wineboot --init && wineserver --wait' 2>/dev/null &
wine_prefix=$!
cmake --build --preset windows
wait "$wine_prefix"
ctest --preset windows

echo "== The page: built with emscripten, the shared tables under Node.js, the page in Chromium"
need_packages "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
need_npm
scripts/web.sh build -DMIRALTO_NATIVE_CLI="$PWD/build/cli/miralto-cli" \
  -DMIRALTO_NODE_MODULES="$PWD/build-web/node/node_modules"
ctest --preset web
echo "The page's screenshot: build-web/page-screenshot.png, with its map: build-web/page-map-screenshot.png"

echo "== QGIS: the plugin under qgis.core and in QGIS itself, on a virtual X server" && scripts/test_qgis.sh

echo "== Fuzzing every target for ${FUZZ_SECONDS:-10} seconds"
fuzz/run.sh "${FUZZ_SECONDS:-10}"
