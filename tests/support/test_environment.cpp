// Linked into every test executable: the environment a test needs, however it is started
// (ctest, the binary by hand, a debugger). Qt runs offscreen; the process runs in the users'
// locale, pt_BR.UTF-8 (LANG and LC_ALL, and the C library's locale set from them, as the program's
// QApplication sets it), or in the one TAVRELO_TEST_LOCALE names (C.UTF-8 to run the suite in
// another); a test that needs another sets it itself (tests/support/user_locale.h). The sanitizers
// get their options and the suppressions of leaks that belong to system libraries.
#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        const char *chosen = std::getenv("TAVRELO_TEST_LOCALE");
        const char *locale = chosen && *chosen ? chosen : "pt_BR.UTF-8";
        setenv("LANG", locale, 1);
        setenv("LC_ALL", locale, 1);
        // A locale the machine lacks would leave the tests in "C" unseen.
        if (!std::setlocale(LC_ALL, "")) {
            std::fprintf(stderr, "The locale %s is not installed (scripts/install-deps.sh makes pt_BR.UTF-8).\n",
                         locale);
            std::exit(2);
        }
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
