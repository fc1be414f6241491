#include "shiori/shiori_module.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "common/trace.h"

namespace {

template <typename Function>
Function Export(HMODULE library, const char* name) {
  return std::bit_cast<Function>(GetProcAddress(library, name));
}

// A fixed block holding exactly the bytes, with no NUL after them.
UniqueGlobal CopyToFixedBlock(ByteView bytes) {
  UniqueGlobal block(GlobalAlloc(GMEM_FIXED, bytes.size()));
  if (block) std::memcpy(block.get(), bytes.data(), bytes.size());
  return block;
}

// What the usual reasons for a module that does not load mean to its owner.
// The loader gives one code for a missing module file and for a missing DLL
// it needs; whether the file is there tells the two apart.
const char* LoadFailureHint(DWORD error, const char* path) {
  switch (error) {
    case ERROR_MOD_NOT_FOUND:
      return GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES
                 ? "there is no module file at that path"
                 : "the module file is there, so a DLL it needs was not found";
    case ERROR_BAD_EXE_FORMAT:
      return sizeof(void*) == 4 ? "not a module for this architecture, or no DLL at all: "
                                  "this homeurl.exe is 32-bit and loads 32-bit modules only"
                                : "not a module for this architecture, or no DLL at all: "
                                  "this homeurl.exe is 64-bit and loads 64-bit modules only";
    case ERROR_PROC_NOT_FOUND:
      return "a DLL the module needs lacks a function the module imports from it";
    case ERROR_ACCESS_DENIED:
      return "the module file cannot be read, or is a directory";
    case ERROR_DLL_INIT_FAILED:
      return "the module's own start-up code failed";
    default:
      return nullptr;
  }
}

void TraceLoadFailure(DWORD error, const char* path) {
  const char* hint = LoadFailureHint(error, path);
  Trace({"LoadLibraryA failed: ", SystemError(error), hint != nullptr ? ": " : "", hint != nullptr ? hint : ""});
}

void TraceMissingExports(bool load, bool unload, bool request) {
  for (const auto& [present, name] : {std::pair<bool, ByteView>{load, "load"}, {unload, "unload"}, {request, "request"}}) {
    if (!present) Trace({"the module has no export \"", name, "\""});
  }
  Trace({"not a SHIORI module: load is not called"});
}

void TraceLoadResult(int result) {
  if (result == 1) {
    Trace({"load returned 1: initialised"});
  } else {
    Trace({"load returned ", Decimal(result),
           ", not 1: the module is not initialised, is sent no request and is not unloaded"});
  }
}

}  // namespace

ShioriModule::~ShioriModule() {
  if (loaded_) {
    unload_();
    if (Tracing()) Trace({"unload called"});
  }
  if (library_) {
    library_.reset();
    if (Tracing()) Trace({"library released"});
  }
}

void ShioriModule::Load(const ByteString& directory, const ByteString& file) {
  // The path ends at a NUL byte in either part, as any C string does.
  const ByteString path = directory + file;
  if (Tracing()) Trace({"loading ", Printable(path.c_str())});
  library_.reset(LoadLibraryA(path.c_str()));
  if (!library_) {
    if (Tracing()) TraceLoadFailure(GetLastError(), path.c_str());
    return;
  }
  load_ = Export<LoadFunction>(library_.get(), "load");
  unload_ = Export<UnloadFunction>(library_.get(), "unload");
  request_ = Export<RequestFunction>(library_.get(), "request");
  if (load_ == nullptr || unload_ == nullptr || request_ == nullptr) {
    if (Tracing()) TraceMissingExports(load_ != nullptr, unload_ != nullptr, request_ != nullptr);
    return;
  }

  // Without a block to hand over, the module is never asked to load.
  UniqueGlobal block = CopyToFixedBlock(directory);
  if (!block) {
    if (Tracing()) Trace({"no memory for the directory block: load is not called"});
    return;
  }
  const auto length = static_cast<std::int32_t>(directory.size());
  const int result = load_(block.release(), length);
  loaded_ = result == 1;
  if (Tracing()) TraceLoadResult(result);
}

ByteString ShioriModule::Request(ByteView text) {
  if (!loaded_) {
    if (Tracing()) Trace({"no request sent: the module is not initialised"});
    return {};
  }
  UniqueGlobal block = CopyToFixedBlock(text);
  if (!block) {
    if (Tracing()) Trace({"no memory for the request block: no request sent"});
    return {};
  }
  auto length = static_cast<std::int32_t>(text.size());
  const UniqueGlobal answer(request_(block.release(), &length));

  // A null block or a length below one leaves nothing to read, and a length
  // past the end of the block the module returned is cut to the block.
  if (!answer || length <= 0) {
    if (Tracing()) {
      Trace({"request returned ", answer ? "a block" : "a null block", " with length ", Decimal(length),
             ": the answer is empty"});
    }
    return {};
  }
  const void* bytes = GlobalLock(answer.get());
  if (bytes == nullptr) {
    if (Tracing()) Trace({"the answer is no global memory block (", SystemError(GetLastError()), "): it is empty"});
    return {};
  }
  const SIZE_T size = GlobalSize(answer.get());
  const SIZE_T available = std::min<SIZE_T>(size, static_cast<SIZE_T>(length));
  if (Tracing() && available < static_cast<SIZE_T>(length)) {
    Trace({"request reported ", Decimal(length), " bytes in a block of ", Decimal(size), ": only the block is read"});
  }
  ByteString copy(static_cast<const char*>(bytes), available);
  GlobalUnlock(answer.get());
  return copy;
}
