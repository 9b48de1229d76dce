// A fresh folder per test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace dbftest {

// Creates a unique folder under the system temp directory and removes it with everything inside on
// destruction.
class TempDir {
  public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "dbftest-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so the template must be mutable.
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing.
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string &name) const { return path_ + "/" + name; }
    const std::string &path() const { return path_; }

  private:
    std::string path_;
};

} // namespace dbftest
