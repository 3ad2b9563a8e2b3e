// Sanitizer settings of the GUI tests, built into the test program (the
// test list cannot carry more than one environment variable per test).
//
// intercept_tls_get_addr=0: with Qt's image plug-ins loaded (JPEG), the leak
// checker's walk over the thread-local blocks of loaded libraries can crash
// in this toolchain's sanitizer runtime, depending on the program's layout
// ("Tracer caught signal 11"); those blocks hold nothing the tests own.
// The leak suppressions: the leaks inside Qt and fontconfig only.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
extern "C" const char* __lsan_default_options() { return "suppressions=" PASRUN_TEST_DATA "/lsan_qt.supp"; }
