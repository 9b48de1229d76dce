// libFuzzer target for the CDX reader (its name ends in .cc so that the test glob leaves it out).
// Build and run by hand, for example:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//     tests/platform/dbf/cdx/fuzz/cdx_fuzz.cc platform/dbf/cdx/*.cpp platform/dbf/file_io.cpp -o cdx_fuzz
//   ./cdx_fuzz -max_total_time=60 CORPUS_DIR
// Every input is a .cdx file; it must end in dbf::Error or in a usable file, never anything else.
#include "platform/dbf/cdx/cdx_file.h"
#include "platform/dbf/error.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string path = "/tmp/cdx_fuzz_" + std::to_string(::getpid()) + ".cdx";
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        auto cdx = dbf::CdxFile::open(path);
        for (int t = 0; t < cdx->tagCount(); ++t) {
            dbf::CdxTag &tag = cdx->tag(t);
            int steps = 0;
            for (auto c = tag.first(); c.valid() && steps < 100000; c.next()) ++steps;
            if (steps >= 100000) __builtin_trap();  // a walk that does not end
            steps = 0;
            for (auto c = tag.last(); c.valid() && steps < 100000; c.prev()) ++steps;
            if (steps >= 100000) __builtin_trap();
            tag.count();
            tag.seek("A");
            tag.insert(std::string(size_t(tag.def().keyLength), 'M'), 7);
            auto c = tag.first();
            if (c.valid()) tag.remove(std::string(c.key()), c.recno());
            if (t == 0) {
                std::vector<std::pair<std::string, uint32_t>> all;
                for (auto e = tag.first(); e.valid() && all.size() < 100000; e.next())
                    all.emplace_back(std::string(e.key()), e.recno());
                tag.rebuild(std::move(all));
            }
        }
        cdx->flush();
    } catch (const dbf::Error &) {
    }
    return 0;
}
