// dbf::Error: a damaged or unreadable table/index file, or an I/O failure. The message always names
// the file. Lock refusals are results (bool), never this exception.
#pragma once

#include <stdexcept>
#include <string>

namespace dbf {

class Error : public std::runtime_error {
  public:
    Error(const std::string &file, const std::string &what)
        : std::runtime_error(file + ": " + what), file_(file) {}
    const std::string &file() const { return file_; }

  private:
    std::string file_;
};

}  // namespace dbf
