#include "shiori/shiori_module.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "common/trace.h"
#include "shiori/load_failure.h"
#include "shiori/module_path.h"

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
  const char* const name = path.c_str();
  // A module's own DLLs may sit beside it, where the hosts it is written for
  // find them; the loader looks there first only when asked, and only for a
  // fully qualified path. A relative one keeps the plain search.
  const bool searchBeside = IsFullyQualifiedPath(name);
  if (Tracing()) Trace({"loading ", Printable(name)});
  library_.reset(LoadLibraryExA(name, nullptr, searchBeside ? LOAD_WITH_ALTERED_SEARCH_PATH : 0));
  if (!library_) {
    if (Tracing()) TraceLoadFailure(GetLastError(), name, searchBeside);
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
