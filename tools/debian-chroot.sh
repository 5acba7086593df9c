# A fresh, minimal Debian in a chroot made for one run and removed after it,
# for tools/test-on-debian and tools/test-debian-packages. Sourced; needs root
# (debootstrap, chroot, mount).
#
#   debian_chroot_create 12|13       makes the chroot at $debian_root, in a new
#                                    folder $debian_work, with /proc, /sys and a
#                                    /dev of its own mounted, and sets the trap
#                                    that undoes all that however the run ends
#   debian_chroot_run COMMAND...     runs a bash command line in it as root, in
#                                    a clean environment (VELMOR_JOBS passed on,
#                                    VELMOR_IN_DEBIAN_CHROOT=1 set)
#
# The chroot is made from the mirror this machine's apt uses
# (VELMOR_DEBIAN_MIRROR overrides it), in ${TMPDIR:-/tmp}.

source "$(dirname "${BASH_SOURCE[0]}")/ensure-packages.sh"

# The first Debian archive in apt's sources that is not the security one:
# deb822 files (URIs: lines) first, then one-line sources.
debian_mirror() {
  local uri
  for uri in $(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/*.sources 2>/dev/null) \
             $(sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\).*/\2/p' \
                 /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null); do
    case "$uri" in
      *security*) ;;
      */debian|*/debian/) echo "${uri%/}"; return 0 ;;
    esac
  done
  return 1
}

debian_work=
debian_root=
debian_mounted=()

# Undoes the mounts, innermost first, and removes the chroot, but only once
# nothing is mounted beneath it any more: a removal must never reach through
# a mount into this machine's own files.
debian_chroot_cleanup() {
  local status=$?
  trap - EXIT INT TERM
  local index process
  # Whatever the run left running in the chroot holds its mounts.
  for process in /proc/[0-9]*; do
    if [ "$(readlink "$process/root" 2>/dev/null)" = "$debian_root" ]; then
      kill -KILL "${process#/proc/}" 2>/dev/null || true
    fi
  done
  for ((index = ${#debian_mounted[@]} - 1; index >= 0; index--)); do
    umount "${debian_mounted[index]}" 2>/dev/null || umount -l "${debian_mounted[index]}" || true
  done
  if grep -q " $debian_work/" /proc/self/mounts; then
    echo "error: still mounted under $debian_work; not removed:" >&2
    grep " $debian_work/" /proc/self/mounts >&2
  else
    rm -rf --one-file-system "$debian_work"
  fi
  exit "$status"
}

debian_mount() {
  # debian_mount TARGET MOUNT-ARGUMENTS...
  local target=$debian_root/$1
  shift
  [ -e "$target" ] || mkdir -p "$target"
  mount "$@" "$target"
  debian_mounted+=("$target")
}

debian_chroot_create() {
  local release=$1 suite
  case "$release" in
    12) suite=bookworm ;;
    13) suite=trixie ;;
    *) echo "error: no Debian release $release (12 or 13)" >&2; return 2 ;;
  esac
  if [ "$(id -u)" -ne 0 ]; then
    echo "error: a Debian chroot needs root (debootstrap, chroot, mount)" >&2
    return 1
  fi
  ensure_packages debootstrap
  local mirror=${VELMOR_DEBIAN_MIRROR:-$(debian_mirror || true)}
  if [ -z "$mirror" ]; then
    echo "error: no Debian mirror in /etc/apt/sources.list*; set VELMOR_DEBIAN_MIRROR" >&2
    return 1
  fi
  # debootstrap knows a release by a script of its name; an older debootstrap
  # may lack a newer release's, whose layout is unstable's.
  local script=/usr/share/debootstrap/scripts/$suite
  [ -e "$script" ] || script=/usr/share/debootstrap/scripts/sid

  debian_work=$(mktemp -d "${TMPDIR:-/tmp}/velmor-debian-$release.XXXXXX")
  debian_root=$debian_work/root
  trap debian_chroot_cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM

  echo "== Debian $release ($suite) from $mirror in $debian_root"
  debootstrap --variant=minbase "$suite" "$debian_root" "$mirror" "$script" >"$debian_work/debootstrap.log" 2>&1 || {
    tail -n 20 "$debian_work/debootstrap.log" >&2
    echo "error: debootstrap of $suite failed" >&2
    return 1
  }
  cp /etc/resolv.conf "$debian_root/etc/resolv.conf"
  # Packages installed in the chroot must not start services.
  printf '#!/bin/sh\nexit 101\n' >"$debian_root/usr/sbin/policy-rc.d"
  chmod +x "$debian_root/usr/sbin/policy-rc.d"

  debian_mount proc -t proc proc
  debian_mount sys -t sysfs sysfs
  # A /dev of the chroot's own: the few devices a build and Xvfb use, bound
  # one by one, so that nothing of this machine's /dev is reachable by path.
  debian_mount dev -t tmpfs -o mode=755,nosuid velmor-dev
  local device
  for device in null zero full random urandom tty; do
    touch "$debian_root/dev/$device"
    debian_mount "dev/$device" --bind "/dev/$device"
  done
  debian_mount dev/pts -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts
  ln -s pts/ptmx "$debian_root/dev/ptmx"
  debian_mount dev/shm -t tmpfs -o mode=1777,nosuid,nodev shm
  ln -s /proc/self/fd "$debian_root/dev/fd"
}

debian_chroot_run() {
  chroot "$debian_root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb VELMOR_JOBS="${VELMOR_JOBS:-}" DEBIAN_FRONTEND=noninteractive VELMOR_IN_DEBIAN_CHROOT=1 \
    /bin/bash -c "$@"
}
