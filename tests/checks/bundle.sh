#!/bin/bash
# Checks of an unpacked win64 test bundle, each run by wine's own cmd.exe with
# a folder first on PATH that holds decoy find.exe and xcopy.exe: hosted
# Windows runners put Git's Unix tools there, so the bundle's scripts must
# call Windows' own by their full paths.
#
# usage: bundle.sh unpack FOLDER
#          builds both test bundles' zips (scripts/windows-tests, into dist/)
#          and unpacks the win64 one into FOLDER, afresh
#        bundle.sh passes BUNDLE LOCALE CODE_PAGE
#          run-tests.cmd passes under LOCALE (hence the ANSI code page) and
#          skips no case that needs CODE_PAGE
#        bundle.sh broken BUNDLE
#          a copy whose homeurl.exe is garbage fails run-tests.cmd, in e2e_tests
#        bundle.sh together BUNDLE
#          two run-tests.cmd started at once both pass, each in a folder of
#          its own, and leave none behind
#        bundle.sh example BUNDLE
#          check-example.cmd passes with the bundle's homeurl.exe and fails
#          on a copy whose example module answers another URL
# WINEPREFIX names a prepared prefix (tests/wine-prefix); HOMEURL_DECOYS the
# folder of decoys (build/win64/decoys).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
decoys=${HOMEURL_DECOYS:-$root/build/win64/decoys}
export WINEDEBUG=-all
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# cmd.exe runs SCRIPT with ARGUMENTS under LOCALE, from another directory,
# with the decoys first on PATH. "call" comes first: a command line that
# starts with a quote and holds more quotes loses its outer two to cmd /c.
wine_cmd() {
  local locale=$1 script=$2
  shift 2
  (cd / && LC_ALL=$locale WINEPATH=$(windows_path "$decoys") \
     /usr/lib/wine/wine64 cmd /c call "$(windows_path "$script")" "$@" </dev/null 2>&1 | tr -d '\r')
}

# The decoys must be what a bare name reaches, or the runs prove nothing.
decoys_are_first() {
  local out
  printf '@find "cases: " "%%~f0"\r\n@exit /b %%errorlevel%%\r\n' >"$work/bare-find.cmd"
  if out=$(wine_cmd C.UTF-8 "$work/bare-find.cmd") || ! grep -q '^decoy ' <<<"$out"; then
    printf '%s\n' "$out"
    echo "bundle: a bare find does not reach the decoy in $decoys"
    return 1
  fi
}

copy_bundle() {
  rm -rf "$2"
  cp -r "$1" "$2"
}

# Each program also writes its cases' results into a folder, as CI asks them
# to on Windows.
passes() {
  local bundle=$1 locale=$2 code_page=$3 out status program
  out=$(wine_cmd "$locale" "$bundle/run-tests.cmd" "--gtest_output=xml:$(windows_path "$work/results")\\")
  status=$?
  printf '%s\n' "$out"
  [ $status -eq 0 ] || return 1
  if tail -n 1 <<<"$out" | grep -Eq "needs code page $code_page[,)]"; then
    echo "bundle: cases that need code page $code_page were skipped under it"
    return 1
  fi
  for program in $(sed -n 's/^\([a-z0-9_]*\): passed; .*/\1/p' <<<"$out"); do
    grep -q '<testcase ' "$work/results/$program.xml" 2>/dev/null ||
      { echo "bundle: $program wrote no results into $work/results"; return 1; }
  done
  echo "bundle: each program's results are in its JUnit file"
}

# Else run-tests.cmd could pass without running the tool at all. The filter
# keeps the run to the quick usage cases.
broken() {
  local copy=$work/broken out status
  copy_bundle "$1" "$copy"
  printf 'not a program\r\n' >"$copy/homeurl.exe"
  out=$(wine_cmd C.UTF-8 "$copy/run-tests.cmd" '--gtest_filter=Cases/UsageTest.*')
  status=$?
  if [ $status -eq 0 ]; then
    printf '%s\n' "$out"
    echo "bundle: run-tests.cmd passed a bundle whose homeurl.exe is garbage"
    return 1
  fi
  if ! grep -q '^e2e_tests: FAILED' <<<"$out"; then
    printf '%s\n' "$out"
    echo "bundle: run-tests.cmd failed on a garbage homeurl.exe, but not in e2e_tests"
    return 1
  fi
  grep -E '^[a-z0-9_]+: (passed|FAILED)|^run-tests: ' <<<"$out"
  echo "bundle: run-tests.cmd exited $status on a bundle whose homeurl.exe is garbage"
}

# cmd seeds %RANDOM% from the clock, so two runs started in the same second
# draw the same folder name first; both start just after a second begins.
together() {
  local bundle=$1 temp status=0 first second
  temp=$(cd / && WINEDEBUG=-all /usr/lib/wine/wine64 cmd /c echo %TEMP% </dev/null 2>/dev/null | tr -d '\r')
  sleep "0.$(printf '%03d' $((999 - 10#$(date +%N | cut -c1-3))))"
  wine_cmd C.UTF-8 "$bundle/run-tests.cmd" '--gtest_filter=Cases/UsageTest.*' >"$work/first.log" &
  first=$!
  wine_cmd C.UTF-8 "$bundle/run-tests.cmd" '--gtest_filter=Cases/UsageTest.*' >"$work/second.log" &
  second=$!
  wait $first || status=1
  wait $second || status=1
  cat "$work/first.log" "$work/second.log"
  [ $status -eq 0 ] || { echo "bundle: a run of the two failed"; return 1; }
  local folders
  folders=$(sed -n 's/^run-tests: running a copy in //p' "$work/first.log" "$work/second.log" | sort -u | wc -l)
  [ "$folders" -eq 2 ] || { echo "bundle: the two runs did not each name a folder of their own"; return 1; }
  # Whether the two drew the same name first depends on their start, which
  # this machine's load can spread over two seconds: say which it was.
  if grep -q ' is taken; picking another$' "$work/first.log" "$work/second.log"; then
    echo "bundle: the runs drew the same folder first, and one picked another"
  else
    echo "bundle: the runs drew different folders first (started in different seconds)"
  fi
  # What the runs left in the prefix's %TEMP% (C:\users\...\Temp).
  local unix_temp
  unix_temp=$(WINEDEBUG=-all /usr/lib/wine/wine64 winepath -u "$temp" 2>/dev/null)
  if [ -n "$unix_temp" ] && compgen -G "$unix_temp/homeurl-tests-*" >/dev/null; then
    ls -d "$unix_temp"/homeurl-tests-*
    echo "bundle: run folders were left behind"
    return 1
  fi
  echo "bundle: two runs at once passed, each in a folder of its own"
}

unpack() {
  local folder=$1 zips
  zips=$("$root/scripts/windows-tests") || return 1
  printf '%s\n' "$zips"
  rm -rf "$folder"
  mkdir -p "$folder"
  (cd "$root" && unzip -q "$(grep -- '-tests-win64\.zip$' <<<"$zips")" -d "$folder") || return 1
  echo "bundle: unpacked into $folder"
}

example() {
  local bundle=$1 copy=$work/other-url out
  out=$(wine_cmd C.UTF-8 "$bundle/check-example.cmd" "$(windows_path "$bundle/homeurl.exe")") ||
    { printf '%s\n' "$out"; echo "bundle: check-example.cmd failed on the example"; return 1; }
  printf '%s\n' "$out"
  copy_bundle "$bundle" "$copy"
  printf 'https://example.org/ghost/x\r\n' >"$copy/example/homeurl.txt"
  if out=$(wine_cmd C.UTF-8 "$copy/check-example.cmd" "$(windows_path "$copy/homeurl.exe")"); then
    printf '%s\n' "$out"
    echo "bundle: check-example.cmd passed an example that answers another URL"
    return 1
  fi
  printf '%s\n' "$out"
  grep -q '^expect_bytes: .* differs from offset 26 on' <<<"$out" ||
    { echo "bundle: check-example.cmd failed, but not on the bytes"; return 1; }
  echo "bundle: check-example.cmd fails when the URL printed differs"
}

case ${1:-} in
  unpack)
    [ $# -eq 2 ] || { echo "usage: bundle.sh unpack FOLDER" >&2; exit 2; }
    unpack "$2" ;;
  passes | broken | together | example)
    [ $# -ge 2 ] && [ -f "$2/run-tests.cmd" ] || { echo "bundle: no bundle at ${2:-}"; exit 2; }
    : "${WINEPREFIX:?the wine prefix to use}"
    decoys_are_first || exit 1
    "$@" ;;
  *) echo "usage: bundle.sh unpack FOLDER | passes|broken|together|example BUNDLE ..." >&2; exit 2 ;;
esac
