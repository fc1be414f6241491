// A DLL that a test module imports from. It is built away from the exe and the
// modules, so a module that needs it finds it only where a test puts it.
// Built with NEEDS_DEEPER it imports in turn from journal_deeper.dll, which
// is this file built with DEEPER, and which the tests leave out.

#if defined(DEEPER)
extern "C" __declspec(dllexport) int journal_deeper() { return 1; }
#elif defined(NEEDS_DEEPER)
extern "C" __declspec(dllimport) int journal_deeper();
extern "C" __declspec(dllexport) int journal_dependency() { return journal_deeper(); }
#else
extern "C" __declspec(dllexport) int journal_dependency() { return 1; }
#endif
