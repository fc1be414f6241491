#pragma once
// Why a module did not load, for the trace (Windows only).

// Says what LoadLibraryExA's error means for the module at path, which was
// loaded with its own directory searched for its DLLs (searchBeside) or with
// the plain search. For a DLL that could not be found it looks for which.
void TraceLoadFailure(unsigned long error, const char* path, bool searchBeside);
