// Whether each tag of an index lists exactly what its table's rows call for, read straight from
// the files: the keys the tag's own key and FOR expressions make from every row (deleted rows
// included, as the engine keeps them until pack), against the entries a walk of the tag meets.
// engine supplies the functions the expressions call. Returns one line per tag that differs
// ("MMC001: 5000 entries, the rows call for 5898"); empty when every tag agrees.
#pragma once

#include "platform/dbf/cdx/cdx_file.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/expr/expression.h"
#include "platform/dbf/table/dbf_file.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dbftest {

inline std::vector<std::string> tagsNotMatchingRows(const std::string &dbfPath, const std::string &cdxPath,
                                                    const dbf::Engine &engine)
{
    dbf::DbfFile rows(dbfPath);
    auto cdx = dbf::CdxFile::open(cdxPath, true);
    std::vector<char> rec(rows.recordLength());
    std::vector<std::string> differing;
    for (int i = 0; i < cdx->tagCount(); ++i) {
        dbf::CdxTag &tag = cdx->tag(i);
        const dbf::CdxTagDef def = tag.def();
        const dbf::Expression key(def.keyExpr, rows.fields(), &engine, dbfPath);
        std::optional<dbf::Expression> condition;
        if (!def.forExpr.empty())
            condition.emplace(def.forExpr, rows.fields(), &engine, dbfPath);
        // A file written elsewhere may not say whether an 8-byte key is a number or a date.
        if (key.type() == dbf::Expression::Type::Numeric)
            tag.setKeyType(dbf::KeyType::Numeric);
        else if (key.type() == dbf::Expression::Type::Date)
            tag.setKeyType(dbf::KeyType::Date);
        std::vector<std::pair<std::string, uint32_t>> expected, walked;
        std::string k;
        for (uint32_t r = 1; r <= rows.recordCount(); ++r) {
            rows.readRecord(r, rec.data());
            if (condition && !condition->test(rec.data()))
                continue;
            key.key(rec.data(), k);
            expected.emplace_back(k, r);
        }
        for (auto c = tag.first(); c.valid(); c.next())
            walked.emplace_back(std::string(c.key()), c.recno());
        std::sort(expected.begin(), expected.end());
        std::sort(walked.begin(), walked.end());
        if (walked != expected)
            differing.push_back(def.name + ": " + std::to_string(walked.size()) + " entries, the rows call for " +
                                std::to_string(expected.size()));
    }
    return differing;
}

} // namespace dbftest
