// A DLL that a test module imports from. It is built away from the exe and the
// modules, so a module that needs it cannot find it.
extern "C" __declspec(dllexport) int journal_dependency() { return 1; }
