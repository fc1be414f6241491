#pragma once
// The one include of <windows.h>, the owners of the handles this tool holds,
// and what several subsystems read from the system.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "common/byte_string.h"
#include "common/unique_resource.h"


struct FileHandleTraits {
  using Handle = HANDLE;
  static Handle Empty() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(Handle handle) noexcept { CloseHandle(handle); }
};

// Threads, pipes and the copies of handles this process takes: null when empty.
struct HandleTraits {
  using Handle = HANDLE;
  static Handle Empty() noexcept { return nullptr; }
  static void Close(Handle handle) noexcept { CloseHandle(handle); }
};

struct GlobalBlockTraits {
  using Handle = HGLOBAL;
  static Handle Empty() noexcept { return nullptr; }
  static void Close(Handle handle) noexcept { GlobalFree(handle); }
};

struct LibraryTraits {
  using Handle = HMODULE;
  static Handle Empty() noexcept { return nullptr; }
  static void Close(Handle handle) noexcept { FreeLibrary(handle); }
};

using UniqueFile = UniqueResource<FileHandleTraits>;
using UniqueHandle = UniqueResource<HandleTraits>;
using UniqueGlobal = UniqueResource<GlobalBlockTraits>;
using UniqueLibrary = UniqueResource<LibraryTraits>;

// An environment variable's value; empty when unset.
inline ByteString EnvironmentValue(const char* name) {
  const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);  // with its NUL
  if (size == 0) return {};
  ByteString value(size, '\0');
  const DWORD length = GetEnvironmentVariableA(name, value.data(), size);
  value.resize(length < size ? length : 0);
  return value;
}
