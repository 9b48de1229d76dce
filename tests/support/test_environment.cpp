// Linked into every test executable: the environment a test needs, however it is started
// (ctest, the binary by hand, a debugger). Qt runs offscreen, numbers and texts use the C locale
// unless a test says otherwise, and the sanitizers get their options and the suppressions of
// leaks that belong to system libraries.
#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("LC_ALL", "C.UTF-8", 0);
    }
} testEnvironment;

} // namespace

extern "C" const char *__asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }

extern "C" const char *__ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// Blocks the font and bus libraries keep until the process ends; not ours to free.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libglib\n"
           "leak:libEGL\n"
           "leak:libGLX\n";
}

extern "C" const char *__lsan_default_options() { return "print_suppressions=0"; }
