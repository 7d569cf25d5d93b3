# shellcheck shell=bash
# Random positions inside the code's reach, "LON LAT" a line, with a fixed seed: the batch
# benchmarks' input, the same for every run and every converter. Usage: generate LINES > FILE
generate() {
  awk -v n="$1" 'BEGIN { srand(20261210); for (i = 0; i < n; i++) printf "%.6f %.6f\n", 70 + 72 * rand(), 5 + 72 * rand() }'
}
