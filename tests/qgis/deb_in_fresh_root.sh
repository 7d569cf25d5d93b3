#!/usr/bin/env bash
# The Debian packages as a user installs them: on a fresh Debian 12 root (debootstrap's, given as
# ROOT), apt-get installs qgis-plugin-miralto and python3-miralto with what they depend on (qgis
# among it), then QGIS started there with a fresh profile must load the plugin from QGIS's system
# plugin folder with no warning in its log (qgis_loads.sh). Run as root; mounts proc, sys, dev,
# dev/pts and a tmpfs on dev/shm into ROOT for the time it runs.
# Usage: deb_in_fresh_root.sh ROOT PACKAGE.deb...
set -euo pipefail
root=$(cd "$1" && pwd)
shift
here=$(cd "$(dirname "$0")" && pwd)
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" || true; done
  rm -rf "$root/tmp/miralto-deb-test"
}
trap cleanup EXIT
for point in proc sys dev dev/pts; do
  case $point in
    proc) mount -t proc proc "$root/proc" ;;
    sys) mount -t sysfs sys "$root/sys" ;;
    dev) mount --bind /dev "$root/dev" ;;
    dev/pts) mount -t devpts devpts "$root/dev/pts" ;;
  esac
  mounted+=("$root/$point")
done
mount -t tmpfs tmpfs "$root/dev/shm"
mounted+=("$root/dev/shm")

inside=/tmp/miralto-deb-test
mkdir -p "$root$inside"
cp "$@" "$root$inside/"
cp "$here/qgis_loads.sh" "$here/qgis_log.py" "$here/qgis_check.py" "$root$inside/"
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
  sh -c "apt-get -o DPkg::Lock::Timeout=600 update -qq &&
         apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
           $(for deb in "$@"; do printf '%s ' "$inside/$(basename "$deb")"; done) xvfb xauth >/dev/null"
[ -f "$root/usr/share/qgis/python/plugins/miralto_qgis/metadata.txt" ] ||
  { echo "deb_in_fresh_root: the plugin is not in QGIS's system plugin folder" >&2; exit 1; }
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin "$inside/qgis_loads.sh"
