// A shared object whose exports the DLL command tests resolve.
extern "C" int FixtureAdd(int a, int b) { return a + b; }
extern "C" int FixtureAnswer() { return 42; }
