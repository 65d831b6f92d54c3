#!/bin/busybox sh
# The first process of the test guest: loads the drivers, mounts the host's root (read-only)
# and the results share, and runs the job the host left there inside a chroot of the host's
# root. Its standard output, standard error and exit status go back through the share.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev

while read -r module; do
  insmod "/modules/$module.ko" || echo "guest: insmod $module failed" >&2
done </modules/order

root=/host
mount -t 9p -o trans=virtio,version=9p2000.L,ro,msize=262144,cache=loose hostroot $root ||
  { echo "guest: the host's root cannot be mounted" >&2; poweroff -f; }
mount -t proc proc $root/proc
mount -t sysfs sys $root/sys
mount -t devtmpfs dev $root/dev
mkdir -p $root/dev/pts $root/dev/shm
mount -t devpts -o newinstance,ptmxmode=0666 devpts $root/dev/pts
mount --bind $root/dev/pts/ptmx $root/dev/ptmx
mount -t tmpfs tmpfs $root/dev/shm
mount -t tmpfs -o mode=0755 tmpfs $root/run
mkdir -p $root/run/lock $root/run/tmp $root/run/home $root/run/user/0 $root/run/out
chmod 1777 $root/run/lock $root/run/tmp
chmod 0700 $root/run/user/0
mount -t 9p -o trans=virtio,version=9p2000.L,msize=262144 out $root/run/out ||
  { echo "guest: the results share cannot be mounted" >&2; poweroff -f; }

echo "guest: up after $(cut -d' ' -f1 /proc/uptime) s" >$root/run/out/boot
chroot $root /bin/sh -c '
  export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
  export HOME=/run/home TMPDIR=/run/tmp XDG_RUNTIME_DIR=/run/user/0 QT_QPA_PLATFORM=offscreen
  export LINEGLOW_SOUND_DEVICE=null LINEGLOW_GUEST_OUT=/run/out
  cd /run/tmp
  . /run/out/job >/run/out/stdout 2>/run/out/stderr
  echo $? >/run/out/status.new
  mv /run/out/status.new /run/out/status'
sync
poweroff -f
