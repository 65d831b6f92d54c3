#!/usr/bin/env bash
# scripts/run-demo builds what the README's next steps use: the program and lineglow-spy. The
# scripts run from a copy of the tree's scripts folder, with a bootstrap that installs nothing
# and cmake and ninja that only note what they are asked for; ninja "builds" a target by
# leaving an executable of that name in the build folder.
#   run_demo_builds_test.sh SOURCE_DIR
set -euo pipefail
source=${1:?usage: run_demo_builds_test.sh SOURCE_DIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/lineglow-run-demo.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/top/scripts" "$work/bin"
cp "$source/scripts/run-demo" "$source/scripts/build" "$work/top/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$work/top/scripts/bootstrap"
cat >"$work/bin/cmake" <<'FAKE'
#!/bin/sh
echo "cmake $*" >>"$LOG"
FAKE
cat >"$work/bin/ninja" <<'FAKE'
#!/bin/sh
echo "ninja $*" >>"$LOG"
dir=
while [ $# -gt 0 ]; do
  case $1 in
    -C) dir=$2; shift 2 ;;
    -j) shift 2 ;;
    *) mkdir -p "$dir"; printf '#!/bin/sh\necho "$0 $*" >>"$LOG"\n' >"$dir/$1"
       chmod +x "$dir/$1"; shift ;;
  esac
done
FAKE
chmod +x "$work/top/scripts/"* "$work/bin/"*
export LOG=$work/log
env -u LINEGLOW_BUILD_DIR -u LINEGLOW_JOBS PATH="$work/bin:$PATH" DISPLAY=:99 \
  "$work/top/scripts/run-demo" >"$work/out" 2>&1 || {
  cat "$work/out" "$LOG" >&2
  exit 1
}
failed=0
for program in lineglow lineglow-spy; do
  [[ -x $work/top/build/$program ]] || { echo "FAIL: run-demo does not build $program" >&2; failed=1; }
done
grep -q "build/lineglow --demo" "$LOG" || { echo "FAIL: the demo did not start" >&2; failed=1; }
[[ $failed -eq 0 ]] || cat "$LOG" >&2
exit $failed
