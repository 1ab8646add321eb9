# The 32-bit Wine environment: an i386 Debian root run through qemu-user (user-mode
# emulation), since the kernel cannot start 32-bit Linux programs itself. Sourced, not run.
# scripts/wine32-setup makes it; scripts/wine32 runs programs in it.

W32_CACHE=${SETUP_WINE32_CACHE:-/var/cache/setup-wine32}
W32_ROOT=$W32_CACHE/root
W32_QEMU=$W32_CACHE/qemu/qemu-i386
W32_SUITE=bookworm
# What the root holds (the Liberation faces as on the machine, so text measures alike); a root
# made with another list is made again.
W32_INCLUDE=wine,wine32,fonts-wine,fonts-liberation,procps
W32_STAMP="debootstrap --arch=i386 --variant=minbase --include=$W32_INCLUDE $W32_SUITE"

# i386 ELF executables and shared objects (e_type 2 or 3), as binfmt_misc magic and mask.
W32_MAGIC='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
W32_MASK='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

w32_root_ready() {
  [ "$(cat "$W32_ROOT/.setup-wine32" 2>/dev/null)" = "$W32_STAMP" ] &&
    [ -x "$W32_ROOT/usr/bin/wine" ] && [ -x "$W32_ROOT/usr/bin/wineserver" ]
}
w32_qemu_ready() { [ -x "$W32_QEMU" ] && [ -f "$W32_CACHE/qemu/.version" ]; }
w32_ready() { w32_root_ready && w32_qemu_ready; }

# True inside a session of scripts/wine32: the root's /proc is mounted only there.
w32_in_session() { [ "${SETUP_WINE32_SESSION:-}" = "$W32_ROOT" ] && [ -e "$W32_ROOT/proc/self" ]; }

# The mirror the machine's apt sources already use for the Debian suite, read at run time.
w32_mirror() {
  local m
  m=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' "Release: $W32_SUITE" \
      2>/dev/null | head -n 1)
  [ -n "$m" ] || { echo "wine32: no apt source for Debian $W32_SUITE on this machine" >&2; return 1; }
  printf '%s\n' "$m"
}
