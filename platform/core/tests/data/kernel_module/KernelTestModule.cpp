// A module for the loader tests: two plain exports.
extern "C" __attribute__((visibility("default"))) int KernelTestAdd(int a, int b) { return a + b; }
extern "C" __attribute__((visibility("default"))) const char* KernelTestName() { return "kernel test module"; }
