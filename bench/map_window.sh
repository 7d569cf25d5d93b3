#!/usr/bin/env bash
# The Qt map window under Xvfb: a redraw during a drag at 1280x800 beside the model's own work and a
# bare window's repaint, and the time from F2 to the map's first frame, at device pixel ratios 1,
# 1.5 and 2 (QT_SCALE_FACTOR). With BUILD=DIR the benchmark of that build folder is run instead of a
# release build's.
# Usage: [FRAMES=200] [ROUNDS=15] [BUILD=DIR] bench/map_window.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
need_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"
build=${BUILD:-build-bench-ui}
if [ -z "${BUILD:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRALTO_BUILD_UI=ON \
    -DMIRALTO_BUILD_TESTS=OFF -DMIRALTO_BUILD_BINDINGS=OFF >/dev/null
fi
cmake --build "$build" --target map_window_bench >/dev/null
bench=$(realpath "$build/ui/map_window_bench")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/runtime"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home/runtime LANG=C.UTF-8 \
  LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for ratio in 1 1.5 2; do
  QT_SCALE_FACTOR=$ratio xvfb-run -a -s "-screen 0 2700x1800x24" "$bench" "${FRAMES:-200}" \
    "${ROUNDS:-15}"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
