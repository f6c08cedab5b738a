#!/usr/bin/env bash
# scripts/capture-fixture on a fake machine: it copies exactly the files the services read, fakes
# every personal value (in file names and network mount options too), writes only into the
# fixture's folder, keeps an existing fixture unless
# told otherwise, and its table of paths matches the services' sources.
# Usage: capture_fixture_test.sh SCRIPT SRC_PLATFORM_DIR
set -euo pipefail
script=$1
sources=$2
here=$(cd "$(dirname "$0")" && pwd)
bios_root="$here/../fixtures/linux/bios-root"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "capture-fixture: $*"; exit 1; }

# A machine of a user "jane" on a host "jane-laptop", with files the services read and files they
# do not.
root="$work/root"
mkdir -p "$root"/{proc/self,proc/1,etc/cups,usr/lib,home/jane/.cups} \
  "$root"/{sys/class/dmi/id,dev/disk/by-label}
printf 'processor\t: 0\nmodel name\t: Fake CPU @ 2.00GHz\n\nSerial\t\t: 10000000abcdef12\n' \
  >"$root/proc/cpuinfo"
printf 'MemTotal:        8000000 kB\nMemAvailable:    4000000 kB\n' >"$root/proc/meminfo"
echo '1 (systemd) S 0 1 1 0 -1 4194560' >"$root/proc/1/stat"
printf 'PRETTY_NAME="Fake Linux 1"\nID=fake\n' >"$root/usr/lib/os-release"
ln -s ../usr/lib/os-release "$root/etc/os-release"
echo jane-laptop >"$root/etc/hostname"
echo 'Default Jane-Laptop-printer' >"$root/etc/cups/lpoptions"
echo 'ServerName print.example' >"$root/etc/cups/client.conf"
echo 'Default my-inkjet' >"$root/home/jane/.cups/lpoptions"
echo 'American Megatrends Inc.' >"$root/sys/class/dmi/id/bios_vendor"
echo '0401' >"$root/sys/class/dmi/id/bios_version"
echo '03/14/2019' >"$root/sys/class/dmi/id/bios_date"
echo 'VMware-56 4d 12 34' >"$root/sys/class/dmi/id/product_serial"
echo '4c4c4544-0042-3510-8051-b2c04f4e4e31' >"$root/sys/class/dmi/id/product_uuid"
echo 'ASUS' >"$root/sys/class/dmi/id/sys_vendor"
cp -r "$bios_root/sys/firmware" "$root/sys/"
head -c 36 "$root/sys/firmware/acpi/tables/XSDT" >"$root/sys/firmware/acpi/tables/RSDT"
echo apic >"$root/sys/firmware/acpi/tables/APIC"
# The root disk's partition is fixed; the USB stick under the user's name is removable; /home is
# on LVM over sdb1, whose label link names no mounted device.
cat >"$root/proc/self/mountinfo" <<'EOF'
22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw
23 22 0:21 / /proc rw - proc proc rw
24 22 8:33 / /media/jane/JANE\040USB rw - vfat /dev/sdc1 rw
25 22 253:0 / /home rw - ext4 /dev/mapper/vg-home rw
26 22 253:1 / /srv rw - ext4 /dev/mapper/jane--laptop--vg-root rw
27 22 0:50 / /mnt/nfs rw - nfs4 files.corpzq.example:/export/jane rw,vers=4.2,addr=192.168.7.5,clientaddr=192.168.7.20
28 22 0:51 / /mnt/share rw - cifs //nas.corpzq.example/jane rw,vers=3.1.1,username=zqsmb,domain=CORPZQ,uid=1000,addr=192.168.7.6
29 22 0:52 / /mnt/v6 rw - nfs [fd00::5]:/export rw,vers=3,mountaddr=fd00::5,addr=fd00::5,clientaddr=fd00::20
EOF
mkdir -p "$root"/sys/dev/block "$root"/sys/devices/pci/block/sda/sda1 \
  "$root"/sys/devices/usb/block/sdc/sdc1 "$root"/sys/devices/virtual/block/dm-0/slaves \
  "$root"/sys/devices/pci/block/sdb/sdb1 "$root"/dev/mapper \
  "$root"/sys/devices/virtual/block/dm-1
echo 0 >"$root/sys/devices/pci/block/sda/removable"
echo 1 >"$root/sys/devices/pci/block/sda/sda1/partition"
echo 65536 >"$root/sys/devices/pci/block/sda/sda1/size"
echo 1 >"$root/sys/devices/usb/block/sdc/removable"
echo 1 >"$root/sys/devices/usb/block/sdc/sdc1/partition"
echo 0 >"$root/sys/devices/pci/block/sdb/removable"
echo 1 >"$root/sys/devices/pci/block/sdb/sdb1/partition"
echo 0 >"$root/sys/devices/virtual/block/dm-0/removable"
echo 0 >"$root/sys/devices/virtual/block/dm-1/removable"
ln -s ../../../../pci/block/sdb/sdb1 "$root/sys/devices/virtual/block/dm-0/slaves/sdb1"
ln -s ../../devices/pci/block/sda/sda1 "$root/sys/dev/block/8:1"
ln -s ../../devices/usb/block/sdc/sdc1 "$root/sys/dev/block/8:33"
ln -s ../../devices/pci/block/sdb/sdb1 "$root/sys/dev/block/8:17"
ln -s ../../devices/virtual/block/dm-0 "$root/sys/dev/block/253:0"
ln -s ../../devices/virtual/block/dm-1 "$root/sys/dev/block/253:1"
touch "$root"/dev/{sda1,sdb1,sdc1,dm-0,dm-1}
ln -s ../dm-0 "$root/dev/mapper/vg-home"
# Device-mapper names a volume group "jane-laptop-vg" with its hyphens doubled.
ln -s ../dm-1 "$root/dev/mapper/jane--laptop--vg-root"
ln -s ../../dm-1 "$root/dev/disk/by-label/jane-backup"
ln -s ../../sda1 "$root/dev/disk/by-label/system"
ln -s ../../sdb1 "$root/dev/disk/by-label/spare"

into="$work/fixtures"
mkdir "$into"
"$script" jane-box --root "$root" --into "$into" --no-expected >/dev/null
box="$into/jane-box"

# Exactly the files the services read, and the folders and links that lead to them.
cat >"$work/want" <<'EOF'
d dev
d dev/disk
d dev/disk/by-label
d dev/mapper
d etc
d etc/cups
d home
d home/user
d home/user/.cups
d proc
d proc/self
d sys
d sys/class
d sys/class/dmi
d sys/class/dmi/id
d sys/dev
d sys/dev/block
d sys/devices
d sys/devices/pci
d sys/devices/pci/block
d sys/devices/pci/block/sda
d sys/devices/pci/block/sda/sda1
d sys/devices/usb
d sys/devices/usb/block
d sys/devices/usb/block/sdc
d sys/devices/usb/block/sdc/sdc1
d sys/firmware
d sys/firmware/acpi
d sys/firmware/acpi/tables
d sys/firmware/dmi
d sys/firmware/dmi/tables
f ORIGIN
f dev/dm-0
f dev/dm-1
f dev/sda1
f dev/sdc1
f etc/cups/lpoptions
f etc/os-release
f home/user/.cups/lpoptions
f proc/cpuinfo
f proc/meminfo
f proc/self/mountinfo
f sys/class/dmi/id/bios_date
f sys/class/dmi/id/bios_vendor
f sys/class/dmi/id/bios_version
f sys/class/dmi/id/product_serial
f sys/devices/pci/block/sda/removable
f sys/devices/pci/block/sda/sda1/partition
f sys/devices/usb/block/sdc/removable
f sys/devices/usb/block/sdc/sdc1/partition
f sys/firmware/acpi/tables/XSDT
f sys/firmware/dmi/tables/DMI
f sys/firmware/dmi/tables/smbios_entry_point
l dev/disk/by-label/system -> ../../sda1
l dev/mapper/vg-home -> ../dm-0
l dev/mapper/host--vg-root -> ../dm-1
l dev/disk/by-label/user-backup -> ../../dm-1
l sys/dev/block/253:1 -> ../../devices/virtual/block/dm-1
d sys/devices/virtual/block/dm-1
f sys/devices/virtual/block/dm-1/removable
l sys/dev/block/8:1 -> ../../devices/pci/block/sda/sda1
l sys/dev/block/8:33 -> ../../devices/usb/block/sdc/sdc1
d sys/devices/pci/block/sdb
d sys/devices/pci/block/sdb/sdb1
d sys/devices/virtual
d sys/devices/virtual/block
d sys/devices/virtual/block/dm-0
d sys/devices/virtual/block/dm-0/slaves
f sys/devices/pci/block/sdb/removable
f sys/devices/pci/block/sdb/sdb1/partition
f sys/devices/virtual/block/dm-0/removable
l sys/dev/block/253:0 -> ../../devices/virtual/block/dm-0
l sys/devices/virtual/block/dm-0/slaves/sdb1 -> ../../../../pci/block/sdb/sdb1
EOF
(cd "$box" && find . -mindepth 1 \( -type l -printf '%y %P -> %l\n' \) -o -printf '%y %P\n' |
  LC_ALL=C sort) >"$work/got"
diff -u <(LC_ALL=C sort "$work/want") "$work/got" || fail "other files than the services read"
[ "$(ls -A "$into")" = jane-box ] || fail "wrote beside the fixture: $(ls -A "$into")"

# Personal values are gone, everywhere, and fakes stand in their place.
if grep -rIil jane "$box" >/dev/null; then
  fail "the account name is left in $(grep -rIil jane "$box")"
fi
if (cd "$box" && find . | grep -i jane); then fail "file names keep the account or host name"; fi
for value in 10000000abcdef12 'VMware-56' 'System Serial Number' 'jane-laptop' 'jane--laptop' \
  192.168.7. fd00:: zqsmb CORPZQ corpzq; do
  if grep -rlaiF -- "$value" "$box" >/dev/null; then fail "\"$value\" is left in the tree"; fi
done
# A network mount keeps its type and options, with fakes for its server, addresses and account.
grep -qF ' /srv rw - ext4 /dev/mapper/host--vg-root rw' "$box/proc/self/mountinfo" ||
  fail "the device-mapper mount: $(grep /srv "$box/proc/self/mountinfo")"
mounts="$box/proc/self/mountinfo"
nfs=' - nfs4 fileserver:/export/user rw,vers=4.2,addr=192.0.2.1,clientaddr=192.0.2.1'
cifs=' - cifs //fileserver/user rw,vers=3.1.1,username=user,domain=DOMAIN,uid=1000,addr=192.0.2.1'
v6=' - nfs [2001:db8::1]:/export rw,vers=3,mountaddr=2001:db8::1,addr=2001:db8::1'
v6="$v6,clientaddr=2001:db8::1"
grep -qF -- "$nfs" "$mounts" || fail "the NFS mount: $(grep nfs4 "$mounts")"
grep -qF -- "$cifs" "$mounts" || fail "the CIFS mount: $(grep cifs "$mounts")"
grep -qF -- "$v6" "$mounts" || fail "the NFS mount over IPv6: $(grep v6 "$mounts")"
grep -q '^Serial		: FAKE-SERIAL-0000$' "$box/proc/cpuinfo" ||
  fail "cpuinfo serial: $(grep Serial "$box/proc/cpuinfo")"
[ "$(cat "$box/sys/class/dmi/id/product_serial")" = 'FAKE-SERIAL-000000' ] ||
  fail "product_serial: $(cat "$box/sys/class/dmi/id/product_serial")"
[ "$(cat "$box/etc/cups/lpoptions")" = 'Default host-printer' ] ||
  fail "lpoptions: $(cat "$box/etc/cups/lpoptions")"
grep -q ' /media/user/' "$box/proc/self/mountinfo" ||
  fail "mountinfo: $(cat "$box/proc/self/mountinfo")"
# The SMBIOS table keeps its layout: the same size, the same vendor strings, a fake serial number
# in the type 1 structure and a fake UUID.
table="$box/sys/firmware/dmi/tables/DMI"
cmp -s <(wc -c <"$table") <(wc -c <"$bios_root/sys/firmware/dmi/tables/DMI") ||
  fail "the table's size changed"
grep -qaF 'American Megatrends Inc.' "$table" || fail "the BIOS vendor string went"
grep -qaF 'FAKE-SERIAL-00000000' "$table" || fail "no fake serial in the table"
# The type 1 structure (type 01h, length 1Bh) holds the UUID at 08h.
uuid=$(python3 -c 'import sys; t = open(sys.argv[1], "rb").read(); i = t.index(b"\x01\x1b")
print(t[i + 8:i + 24].hex())' "$table")
[ "$uuid" = 12345678123456781234567812345678 ] || fail "system UUID: $uuid"
cmp -s "$box/etc/os-release" "$root/usr/lib/os-release" ||
  fail "os-release is not the linked file's content"
[ "$(wc -l <"$box/ORIGIN")" = 1 ] || fail "ORIGIN is not one line"
grep -Eq '^captured from .*, Fake Linux 1, [0-9]{4}-[0-9]{2}-[0-9]{2} .*replaced by fake ones$' \
  "$box/ORIGIN" || fail "ORIGIN: $(cat "$box/ORIGIN")"

# An existing fixture stays unless --force replaces it.
echo kept >"$box/marker"
status=0
"$script" jane-box --root "$root" --into "$into" --no-expected >/dev/null 2>&1 || status=$?
[ "$status" -eq 1 ] && [ -f "$box/marker" ] || fail "overwrote without --force (status $status)"
"$script" jane-box --root "$root" --into "$into" --no-expected --force >/dev/null
[ ! -e "$box/marker" ] && [ -f "$box/proc/cpuinfo" ] || fail "--force did not replace the fixture"

# A folder with a list of captured machines gets the new name in it, once.
listed="$work/listed"
mkdir "$listed"
printf '# machines\nold-box\n' >"$listed/captured-machines.txt"
"$script" jane-box --root "$root" --into "$listed" --no-expected >/dev/null
"$script" jane-box --root "$root" --into "$listed" --no-expected --force >/dev/null
[ "$(cat "$listed/captured-machines.txt")" = $'# machines\nold-box\njane-box' ] ||
  fail "the list of captured machines: $(cat "$listed/captured-machines.txt")"

# A name that is not one plain folder name is refused before anything is written.
for name in ../escape a/b .hidden ''; do
  status=0
  "$script" "$name" --root "$root" --into "$into" --no-expected >/dev/null 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "name '$name': status $status, wanted 2"
done
[ "$(ls -A "$into")" = jane-box ] && [ ! -e "$work/escape" ] ||
  fail "a refused name wrote something"

# The table of paths covers what the services' sources name, and says so when it does not.
"$script" --check-sources "$sources" || fail "the sources name paths the table does not hold"
mkdir -p "$work/src/platform/net"
echo 'auto text = readWholeFile(root / "sys/class/net");' >"$work/src/platform/net/net_posix.cpp"
status=0
"$script" --check-sources "$work/src/platform" >"$work/out" || status=$?
[ "$status" -eq 1 ] && grep -q 'net_posix.cpp: sys/class/net' "$work/out" ||
  fail "a new path went unnoticed (status $status): $(cat "$work/out")"
echo "capture-fixture: all cases passed"
