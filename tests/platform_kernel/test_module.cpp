// Loaded by the module tests through LoadLibraryA.
extern "C" int ModuleAnswer() { return 42; }
