// The layers point one way: a source file may include headers of its own layer and of the layers
// its library links, never of a layer above it or beside it (registers and reports do not know
// each other). The layers and what each may use are those of docs/architecture.md and of the
// libraries' link lists; both #include "layer/..." and includes relative to the file count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
    std::string folder;
    std::vector<std::string> uses; // the layers below it that it may include
};

const std::vector<Layer> &layers()
{
    static const std::vector<Layer> table = {
        {"platform/text", {}},
        {"platform/dbf", {"platform/text"}},
        {"platform/kit", {"platform/dbf", "platform/text"}},
        {"core", {"platform/kit", "platform/dbf", "platform/text"}},
        {"registers", {"core", "platform/kit", "platform/dbf", "platform/text"}},
        {"reports", {"core", "platform/kit", "platform/dbf", "platform/text"}},
        {"movement_reports", {"reports", "core", "platform/kit", "platform/dbf", "platform/text"}},
        {"utilities", {"registers", "reports", "core", "platform/kit", "platform/dbf", "platform/text"}},
        {"app",
         {"utilities", "movement_reports", "reports", "registers", "core", "platform/kit", "platform/dbf",
          "platform/text"}},
    };
    return table;
}

// The layer a path relative to the source root lies in, or "" outside every layer.
std::string layerOf(const std::string &relative)
{
    for (const Layer &layer : layers())
        if (relative.rfind(layer.folder + "/", 0) == 0)
            return layer.folder;
    return {};
}

bool mayUse(const Layer &layer, const std::string &other)
{
    if (other.empty() || other == layer.folder)
        return true;
    for (const std::string &used : layer.uses)
        if (used == other)
            return true;
    return false;
}

// The name in `#include "name"`, or "" when the line is no such include.
std::string includedName(const std::string &line)
{
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#')
        return {};
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0)
        return {};
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != '"')
        return {};
    const std::size_t end = line.find('"', at + 1);
    return end == std::string::npos ? std::string() : line.substr(at + 1, end - at - 1);
}

// "file: #include line" for every include of a layer it may not use.
std::vector<std::string> wrongIncludes(const fs::path &root)
{
    std::vector<std::string> out;
    for (const Layer &layer : layers()) {
        const fs::path folder = root / layer.folder;
        if (!fs::exists(folder))
            continue;
        for (const auto &entry : fs::recursive_directory_iterator(folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                const std::string name = includedName(line);
                if (name.empty())
                    continue;
                // A root-relative name ("core/...") wins when it exists, as the include path has it.
                fs::path target = root / name;
                if (layerOf(name).empty() || !fs::exists(target))
                    target = (entry.path().parent_path() / name).lexically_normal();
                const std::string included = layerOf(target.lexically_relative(root).generic_string());
                if (!mayUse(layer, included))
                    out.push_back(fs::relative(entry.path(), root).generic_string() + ": " + line);
            }
        }
    }
    return out;
}

void write(const fs::path &file, const std::string &text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

} // namespace

TEST(Layers, NoLayerIncludesOneAboveOrBesideIt)
{
    const std::vector<std::string> wrong = wrongIncludes(TAVRELO_SOURCE_DIR);
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

TEST(Layers, AnUpwardOrSidewaysIncludeIsFoundByNameOrByRelativePath)
{
    const fs::path root = fs::temp_directory_path() / ("tavrelo_layers_" + std::to_string(::getpid()));
    fs::remove_all(root);
    write(root / "core/menu/menu.h", "#pragma once\n");
    write(root / "registers/screen.h", "#pragma once\n");
    write(root / "reports/report.h", "#pragma once\n");
    write(root / "platform/dbf/table.h", "#pragma once\n");
    write(root / "platform/dbf/cursor.cpp",
          "#include \"platform/dbf/table.h\"\n#include \"table.h\"\n#include <vector>\n"
          "#include \"core/menu/menu.h\"\n#include \"../../core/menu/menu.h\"\n");
    write(root / "registers/screen.cpp", "#include \"core/menu/menu.h\"\n  #  include \"reports/report.h\"\n");
    write(root / "reports/report.cpp", "#include \"../core/menu/menu.h\"\n#include \"platform/dbf/table.h\"\n");

    const std::vector<std::string> wrong = wrongIncludes(root);
    fs::remove_all(root);
    EXPECT_EQ(wrong, (std::vector<std::string>{
                         "platform/dbf/cursor.cpp: #include \"core/menu/menu.h\"",
                         "platform/dbf/cursor.cpp: #include \"../../core/menu/menu.h\"",
                         "registers/screen.cpp:   #  include \"reports/report.h\"",
                     }));
}
