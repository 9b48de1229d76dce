// A test that runs in a locale of its own (the print system's tests run in each of the users'
// locale and the plain one): LANG and LC_ALL name it, and the C library's locale is set from them,
// as the program's start sets it, for as long as the object lives; the locale the test environment
// gave comes back after it. The CUPS library reads the locale again on each call the program makes
// (print_spooler.h), so a table of locales runs in one process.
//     testsupport::UserLocale locale("pt_BR.UTF-8");
//     ASSERT_TRUE(locale.active());
#pragma once

#include <QByteArray>

#include <clocale>
#include <cstdlib>
#include <string>

namespace testsupport {

// The locales of the print system's tables: the users' own, and the one without translations.
inline constexpr const char *kUserLocales[] = {"pt_BR.UTF-8", "C.UTF-8"};

class UserLocale {
  public:
    explicit UserLocale(const char *name)
        : lang_(qgetenv("LANG")), all_(qgetenv("LC_ALL")), before_(std::setlocale(LC_ALL, nullptr))
    {
        setenv("LANG", name, 1);
        setenv("LC_ALL", name, 1);
        active_ = std::setlocale(LC_ALL, "") != nullptr;
    }
    ~UserLocale()
    {
        setenv("LANG", lang_.constData(), 1);
        setenv("LC_ALL", all_.constData(), 1);
        std::setlocale(LC_ALL, before_.c_str());
    }
    UserLocale(const UserLocale &) = delete;
    UserLocale &operator=(const UserLocale &) = delete;

    // False when the machine lacks the locale (scripts/install-deps.sh makes pt_BR.UTF-8).
    bool active() const { return active_; }

  private:
    QByteArray lang_, all_;
    std::string before_;
    bool active_ = false;
};

} // namespace testsupport
