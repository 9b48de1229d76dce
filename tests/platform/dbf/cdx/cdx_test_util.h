// Shared bits of the CDX tests: a scratch folder, key makers, and an ordered model of a tag.
#pragma once

#include "platform/dbf/cdx/cdx_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace cdxtest {

class ScratchDir {
  public:
    ScratchDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cdxtestXXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp");
        path_ = tmpl;
    }
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string &name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

using Entry = std::pair<std::string, uint32_t>;

// Index order of a tag: (key, record number) ascending; a descending tag the exact reverse.
inline std::vector<Entry> indexOrder(const std::set<Entry> &model, bool descending)
{
    std::vector<Entry> v(model.begin(), model.end());
    if (descending)
        std::reverse(v.begin(), v.end());
    return v;
}

inline std::vector<Entry> walk(dbf::CdxTag &tag, size_t limit = 10000000)
{
    std::vector<Entry> out;
    for (auto c = tag.first(); c.valid() && out.size() < limit; c.next())
        out.emplace_back(std::string(c.key()), c.recno());
    return out;
}

inline std::vector<Entry> walkBack(dbf::CdxTag &tag)
{
    std::vector<Entry> out;
    for (auto c = tag.last(); c.valid(); c.prev())
        out.emplace_back(std::string(c.key()), c.recno());
    std::reverse(out.begin(), out.end());
    return out;
}

inline std::string charKey(const std::string &text, int width)
{
    std::string k = text.substr(0, size_t(width));
    k.resize(size_t(width), ' ');
    return k;
}

} // namespace cdxtest
