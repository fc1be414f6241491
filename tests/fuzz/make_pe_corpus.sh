#!/bin/sh
# Rebuilds the seed images in corpus/pe_imports/ with Debian's mingw-w64
# toolchains (scripts/setup installs them): a DLL importing from three system
# DLLs and an exe importing from two, 32- and 64-bit, no C runtime, stripped
# and without a time stamp, so a rebuild gives the same bytes.
# usage: tests/fuzz/make_pe_corpus.sh
set -eu
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/probe.c" <<'SOURCE'
__declspec(dllimport) unsigned long __stdcall GetTickCount(void);
__declspec(dllimport) int __stdcall GetSystemMetrics(int index);
__declspec(dllimport) long __stdcall RegCloseKey(void* key);

int __stdcall DllMainCRTStartup(void* module, unsigned long reason, void* reserved) {
  (void)module; (void)reason; (void)reserved;
  return 1;
}

__declspec(dllexport) unsigned long probe(void) {
  return GetTickCount() + (unsigned long)GetSystemMetrics(0) + (unsigned long)RegCloseKey(0);
}
SOURCE

cat >"$work/main.c" <<'SOURCE'
__declspec(dllimport) void __stdcall ExitProcess(unsigned code);
__declspec(dllimport) int __stdcall MessageBeep(unsigned type);

void mainCRTStartup(void) { ExitProcess((unsigned)MessageBeep(0)); }
SOURCE

mkdir -p corpus/pe_imports
for arch in i686 x86_64; do
  cc=$arch-w64-mingw32-gcc-posix
  $cc -Os -s -nostdlib -Wl,--no-insert-timestamp -shared -o corpus/pe_imports/probe-$arch.dll \
    "$work/probe.c" -lkernel32 -luser32 -ladvapi32
  $cc -Os -s -nostdlib -Wl,--no-insert-timestamp -o corpus/pe_imports/main-$arch.exe \
    "$work/main.c" -lkernel32 -luser32
done
