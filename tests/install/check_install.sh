#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop and a user see there:
# the desktop entry, the metainfo and the manual page pass their validators, every icon has its
# size, and the installed program finds its own data from where it was installed.
#   check_install.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: check_install.sh BUILD_DIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/lineglow-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/opt/lineglow
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
  cat "$work/install.log" >&2
  exit 1
}
share=$prefix/share

for f in bin/lineglow share/applications/org.lineglow.Lineglow.desktop \
         share/metainfo/org.lineglow.Lineglow.metainfo.xml share/man/man1/lineglow.1 \
         share/lineglow/lineglow.wav share/lineglow/ring.wav share/lineglow/connect.wav \
         share/lineglow/disconnect.wav share/icons/hicolor/scalable/apps/lineglow.svg; do
  [[ -f $prefix/$f ]] || fail "$f is not installed"
done

desktop-file-validate "$share/applications/org.lineglow.Lineglow.desktop" ||
  fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/org.lineglow.Lineglow.metainfo.xml" \
  >"$work/appstream.log" || { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }

# man -l renders the page; groff's warnings go to standard error.
MANWIDTH=80 man --warnings -E UTF-8 -l "$share/man/man1/lineglow.1" >"$work/man.txt" \
  2>"$work/man.err" || fail "man -l"
[[ -s $work/man.err ]] && { cat "$work/man.err" >&2; fail "man -l warns"; }
grep -q "^NAME" "$work/man.txt" || fail "the manual page has no NAME section"
grep -q "lineglow - watch a serial or parallel port" "$work/man.txt" ||
  fail "the manual page's NAME line is not rendered"

# Width and height from the PNG header (bytes 16-23, big-endian).
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }
for size in 16 22 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/lineglow.png
  if [[ ! -f $icon ]]; then
    fail "no ${size}x${size} icon"
  elif [[ $(png_size "$icon") != "${size}x${size}" ]]; then
    fail "the ${size}x${size} icon is $(png_size "$icon")"
  fi
done

# The installed program copies its start-up sound from its own share/lineglow into a new
# program folder. A marked copy there shows that it is this one that was found, not the
# build tree's or the compiled-in prefix's.
printf 'RIFF-marker-of-the-installed-copy' >"$share/lineglow/lineglow.wav"
printf 'at 100 end\n' >"$work/end.scn"
# Started by name through PATH, as a desktop menu starts it.
PATH=$prefix/bin:$PATH QT_QPA_PLATFORM=offscreen lineglow --scenario "$work/end.scn" --sim-speed max \
  --windir "$work/win" --progdir "$work/prog" >"$work/run.log" 2>&1 ||
  { cat "$work/run.log" >&2; fail "the installed program did not run"; }
cmp -s "$share/lineglow/lineglow.wav" "$work/prog/lineglow.wav" ||
  fail "the installed program did not take lineglow.wav from $share/lineglow"

# lineglow-spy preloads the library installed beside it, and its manual page renders cleanly.
for f in bin/lineglow-spy share/man/man1/lineglow-spy.1; do
  [[ -f $prefix/$f ]] || fail "$f is not installed"
done
preload=$(PATH=$prefix/bin:$PATH XDG_RUNTIME_DIR=$work lineglow-spy sh -c 'echo "$LD_PRELOAD"' 2>&1) ||
  fail "the installed lineglow-spy did not run the command"
[[ $preload == "$prefix"/*/liblineglow-spy.so ]] ||
  fail "the installed lineglow-spy preloads \"$preload\", not the library under $prefix"
MANWIDTH=80 man --warnings -E UTF-8 -l "$share/man/man1/lineglow-spy.1" >"$work/spy-man.txt" \
  2>"$work/spy-man.err" || fail "man -l lineglow-spy.1"
[[ -s $work/spy-man.err ]] && { cat "$work/spy-man.err" >&2; fail "man -l lineglow-spy.1 warns"; }

exit $failed
