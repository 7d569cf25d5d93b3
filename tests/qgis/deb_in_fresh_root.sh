#!/usr/bin/env bash
# The Debian packages as a user installs them: on a fresh Debian 12 root (debootstrap's, made in ROOT
# when it is not there yet) that has QGIS as a QGIS user has it (apt-get install qgis), apt-get
# installs qgis-plugin-miralto and python3-miralto with what they depend on, then QGIS started there
# with a fresh profile must load the plugin from QGIS's system plugin folder with no warning in its
# log (qgis_loads.sh). The packages are given as files, or as a folder that holds them.
# With --prepare it only makes the root: the test command starts that early, in the background,
# and the test then waits on the root's lock instead of making it again.
# Runs as root (through sudo otherwise); mounts proc, sys, dev, dev/pts and a tmpfs on dev/shm into
# ROOT while it works there. MIRALTO_DEBIAN_MIRROR sets the mirror debootstrap reads.
# Usage: deb_in_fresh_root.sh ROOT PACKAGE.deb|FOLDER...
#        deb_in_fresh_root.sh --prepare ROOT
set -euo pipefail
prepare=0
if [ "${1:-}" = --prepare ]; then
  prepare=1
  shift
fi
[ $# -ge 1 ] || { echo "usage: $0 [--prepare] ROOT [PACKAGE.deb|FOLDER...]" >&2; exit 2; }
if [ "$(id -u)" -ne 0 ]; then
  args=("$@")
  [ "$prepare" -eq 0 ] || args=(--prepare "${args[@]}")
  # Without root there is no chroot: ctest reports the test as skipped (77) rather than failed.
  sudo -n true 2>/dev/null || { echo "deb_in_fresh_root: needs root, or sudo without a password" >&2; exit 77; }
  exec sudo -n "$0" "${args[@]}"
fi
mkdir -p "$1"
root=$(cd "$1" && pwd)
shift
here=$(cd "$(dirname "$0")" && pwd)

debs=()
for given in "$@"; do
  if [ -d "$given" ]; then
    for name in qgis-plugin-miralto python3-miralto; do
      found=("$given"/"$name"_*.deb)
      [ -f "${found[0]}" ] ||
        { echo "deb_in_fresh_root: no $name package in $given (the package test leaves them there)" >&2; exit 1; }
      debs+=("${found[@]}")
    done
  else
    debs+=("$given")
  fi
done
[ "$prepare" -eq 1 ] || [ ${#debs[@]} -gt 0 ] ||
  { echo "deb_in_fresh_root: no package given" >&2; exit 2; }

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" || true; done
  mounted=()
}
cleanup() {
  unmount_all
  rm -rf "$root/tmp/miralto-deb-test"
}
trap cleanup EXIT
mount_all() {
  local point
  for point in proc sys dev dev/pts dev/shm; do
    mkdir -p "$root/$point"
    case $point in
      proc) mount -t proc proc "$root/proc" ;;
      sys) mount -t sysfs sys "$root/sys" ;;
      dev) mount --bind /dev "$root/dev" ;;
      dev/pts) mount -t devpts devpts "$root/dev/pts" ;;
      dev/shm) mount -t tmpfs tmpfs "$root/dev/shm" ;;
    esac
    mounted+=("$root/$point")
  done
}
in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"
}
apt_in_root() {
  in_root apt-get -o DPkg::Lock::Timeout=600 "$@"
}

# One maker at a time: the test waits here for the test command's background --prepare.
exec 9>"$root.lock"
flock 9
if [ ! -f "$root/.miralto-fresh-root" ]; then
  # A root left half made by a stopped run is made again. It must have nothing mounted in it, or
  # removing it would reach into the machine's own /dev.
  if findmnt -rn -o TARGET | grep -q "^$root/"; then
    echo "deb_in_fresh_root: $root has file systems mounted in it; unmount them first" >&2
    exit 1
  fi
  rm -rf --one-file-system "$root"
  mkdir -p "$root"
  debootstrap --variant=minbase bookworm "$root" "${MIRALTO_DEBIAN_MIRROR:-http://deb.debian.org/debian}" \
    >"$root.debootstrap.log" 2>&1 || { cat "$root.debootstrap.log" >&2; exit 1; }
  # The machine's own Debian sources (its updates and security suites, its mirror), as on the
  # machine itself; no service starts inside the root.
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/"
    rm -f "$root/etc/apt/sources.list"
  fi
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod +x "$root/usr/sbin/policy-rc.d"
  # A root made for the test alone need not survive a crash: dpkg skips its syncs, which on a
  # machine without that setting take most of the install's time.
  echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/miralto-unsafe-io"
  mount_all
  apt_in_root update -qq
  apt_in_root install -y -qq --no-install-recommends qgis xvfb xauth >/dev/null
  apt_in_root clean
  unmount_all
  touch "$root/.miralto-fresh-root"
fi
[ "$prepare" -eq 0 ] || exit 0

# The packages go again after the check, so that each check installs them as a user would.
mount_all
inside=/tmp/miralto-deb-test
mkdir -p "$root$inside"
cp "${debs[@]}" "$here/qgis_loads.sh" "$here/qgis_log.py" "$here/qgis_check.py" "$root$inside/"
installed=()
for deb in "${debs[@]}"; do installed+=("$inside/$(basename "$deb")"); done
apt_in_root install -y -qq --no-install-recommends "${installed[@]}" >/dev/null
[ -f "$root/usr/share/qgis/python/plugins/miralto_qgis/metadata.txt" ] ||
  { echo "deb_in_fresh_root: the plugin is not in QGIS's system plugin folder" >&2; exit 1; }
status=0
in_root "$inside/qgis_loads.sh" || status=$?
apt_in_root purge -y -qq qgis-plugin-miralto python3-miralto >/dev/null
exit "$status"
