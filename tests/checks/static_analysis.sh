#!/bin/bash
# Static analysis of our C++ sources; any finding fails.
# usage: static_analysis.sh clang-tidy|cppcheck
# Each source is checked with the compile commands of the build that compiles
# it: the asan build's for the native ones, the win64 build's for the
# Windows-only ones (the mingw target, the cross compiler's C++ headers). Both
# builds need only be configured.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

# Our C++ sources; bench/ is left to its own tools.
project_sources() {
  find common driver shiori text tests examples -name '*.cpp' | sort
}

# The sources a compile database compiles, relative to the root, once each.
database_sources() {
  jq -r --arg root "$root/" '.[].file | select(startswith($root)) | ltrimstr($root)' "$1" | sort -u
}

# One source's findings, printed in one piece so parallel runs do not
# interleave. "N warnings generated." counts the hidden header warnings.
tidy_file() {
  local out status
  out=$(clang-tidy --quiet "$@" 2>&1)
  status=$?
  out=$(grep -v ' generated\.$' <<<"$out")
  [ -z "$out" ] || printf '%s\n' "$out"
  return $status
}
export -f tidy_file

# A source neither build compiles is a finding too.
clang_tidy_all() {
  local native=build/asan windows=build/win64
  local native_files windows_files unchecked status=0
  native_files=$(comm -12 <(project_sources) <(database_sources $native/compile_commands.json)) || return 1
  windows_files=$(comm -23 <(project_sources) <(printf '%s\n' "$native_files") |
                    comm -12 - <(database_sources $windows/compile_commands.json)) || return 1
  unchecked=$(comm -23 <(project_sources) <(printf '%s\n%s\n' "$native_files" "$windows_files" | sort))
  if [ -n "$unchecked" ]; then
    echo "clang-tidy: in no compile database:" $unchecked
    status=1
  fi
  local windows_args=(--extra-arg-before=--target=x86_64-w64-mingw32) dir
  for dir in $(x86_64-w64-mingw32-g++-posix -E -x c++ -v - </dev/null 2>&1 |
                 sed -n '/^#include <...> search starts here:/,/^End of search list/p' | grep '/include/c++'); do
    windows_args+=("--extra-arg=-isystem$dir")
  done
  xargs -P "$(nproc)" -n 1 bash -c 'tidy_file "$@"' tidy_file -p $native <<<"$native_files" || status=1
  xargs -P "$(nproc)" -n 1 bash -c 'tidy_file "$@"' tidy_file -p $windows "${windows_args[@]}" \
    <<<"$windows_files" || status=1
  echo "clang-tidy: $(wc -l <<<"$native_files") native and $(wc -l <<<"$windows_files") Windows-only sources"
  return $status
}

# Left out: useStlAlgorithm, which calls every raw loop a missed std:: algorithm.
cppcheck_all() {
  local status=0 options=(--quiet --error-exitcode=1 --inline-suppr --std=c++20 -j "$(nproc)"
                          --enable=warning,style,performance,portability --library=googletest
                          --suppress=useStlAlgorithm)
  mkdir -p build/cppcheck/native build/cppcheck/win64
  local ours='[.[] | select((.file | startswith($root)) and (.file | startswith($root + "bench/") | not))]'
  jq --arg root "$root/" "$ours" build/asan/compile_commands.json >build/cppcheck/native.json || return 1
  jq --arg root "$root/" "$ours" build/win64/compile_commands.json >build/cppcheck/win64.json || return 1
  cppcheck "${options[@]}" --cppcheck-build-dir=build/cppcheck/native \
    --project=build/cppcheck/native.json || status=1
  cppcheck "${options[@]}" --cppcheck-build-dir=build/cppcheck/win64 --platform=win64 --library=windows \
    -D_WIN32 -D_WIN64 --project=build/cppcheck/win64.json || status=1
  return $status
}

case ${1:-} in
  clang-tidy) clang_tidy_all ;;
  cppcheck) cppcheck_all ;;
  *) echo "usage: static_analysis.sh clang-tidy|cppcheck" >&2; exit 2 ;;
esac
