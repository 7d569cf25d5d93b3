#!/usr/bin/env bash
# The plugin as a user gets it: QGIS itself started on a virtual X server with a fresh profile that
# holds the plugin's folder and has it enabled. Passes when QGIS has loaded the plugin (its
# provider, its algorithms and its expression functions are there) and QGIS's log, recorded from
# before the plugins load, holds no warning or error.
# Usage: qgis_loads.sh PLUGIN_FOLDER [PYTHONPATH]
# (PLUGIN_FOLDER: the folder miralto_qgis; without it, QGIS's system plugin folder's, as the
# Debian package installs it)
set -euo pipefail
plugin=${1:-/usr/share/qgis/python/plugins/miralto_qgis}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)

# QGIS keeps its profiles in a folder "profiles" under the path it is given.
profiles="$work/profiles"
mkdir -p "$profiles/default/python/plugins" "$profiles/default/QGIS" "$work/home"
if [ "$plugin" != /usr/share/qgis/python/plugins/miralto_qgis ]; then
  cp -r "$plugin" "$profiles/default/python/plugins/"
fi
cat >"$profiles/default/QGIS/QGIS3.ini" <<'INI'
[PythonPlugins]
miralto_qgis=true
INI

# Debian's Python first: QGIS embeds it, and another python3 ahead on the PATH makes it hang.
status=0
env PATH="/usr/bin:/bin:$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work" \
  XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
  PYTHONPATH="${2:-}" PYQGIS_STARTUP="$here/qgis_log.py" MIRALTO_QGIS_LOG="$work/log.txt" \
  MIRALTO_QGIS_RESULT="$work/result.txt" QT_QPA_PLATFORM=xcb \
  timeout 600 xvfb-run -a -s "-screen 0 1280x1024x24" \
  qgis --profiles-path "$work" --profile default --nologo --noversioncheck \
  --code "$here/qgis_check.py" >"$work/qgis.out" 2>&1 </dev/null || status=$?
fail() {
  echo "qgis_loads: $*" >&2
  echo "--- QGIS's output:" >&2
  cat "$work/qgis.out" >&2
  echo "--- QGIS's log:" >&2
  cat "$work/log.txt" >&2 2>/dev/null || true
  exit 1
}
[ -f "$work/result.txt" ] || fail "QGIS ended (status $status) before the check ran"
[ "$(cat "$work/result.txt")" = "loaded" ] || fail "$(cat "$work/result.txt")"
# QGIS's own processing providers of programs that are not installed say so; nothing else may
# warn.
problems=$(grep -E '^(Warning|Critical)' "$work/log.txt" |
  grep -vE '^Critical \[Processing\] Problem with (GRASS|SAGA) installation: ' || true)
[ -z "$problems" ] || fail "its log has warnings or errors: $problems"
echo "qgis_loads: QGIS loaded the plugin from $plugin; its log:"
cat "$work/log.txt"
