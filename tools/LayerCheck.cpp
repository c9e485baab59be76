// Layer check: reads the layer map (LAYERS.md) and every `#include "…"` of the program's source folders,
// and fails on an include that goes up the map without an allowed edge of its own.
//
//   layercheck <root>        checks the tree under <root> against <root>/LAYERS.md
//
// The map's "Layers" section is a numbered list, bottom first; the folders named in backticks at the
// start of one line form one layer and may include each other. Its "Allowed upward edges" section is a
// table whose rows read | `from` | `to` | why |, where `from` and `to` are folders or single files (a
// path names everything under it). Tests, benchmarks and tools may include anything and are not read.
// Exit code 0 when every include is allowed; 1 with one line per fault otherwise (file:line, the two
// folders, the header); 2 when the map itself cannot be read.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Edge {
    std::string from, to, why;
    int line = 0;
    bool used = false;
};

struct LayerMap {
    std::map<std::string, int> rank; // folder -> layer, bottom = 0
    std::vector<Edge> edges;
};

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string Unquote(const std::string& cell)
{
    std::string text = Trim(cell);
    if (text.size() >= 2 && text.front() == '`' && text.back() == '`')
        text = text.substr(1, text.size() - 2);
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    return text;
}

// True when path is prefix itself, lies under it, or is prefix with an extension (a file pair).
bool Under(const std::string& path, const std::string& prefix)
{
    if (path == prefix)
        return true;
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
        return false;
    const auto rest = path.substr(prefix.size());
    return rest[0] == '/' || (rest[0] == '.' && rest.find('/') == std::string::npos);
}

std::optional<LayerMap> ReadMap(const fs::path& file)
{
    std::ifstream in(file);
    if (!in) {
        std::cerr << file.string() << ": cannot be read\n";
        return std::nullopt;
    }
    const std::regex layerLine(R"(^\d+\.\s+((`[^`]+`(,\s*|\s+and\s+)?)+))");
    const std::regex folderToken("`([^`]+)`");
    LayerMap map;
    enum { none, layers, edges } section = none;
    int layer = 0, lineNo = 0;
    bool ok = true;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.rfind("## ", 0) == 0) {
            const std::string title = Trim(line.substr(3));
            section = title == "Layers" ? layers : title == "Allowed upward edges" ? edges : none;
            continue;
        }
        std::smatch match;
        if (section == layers && std::regex_search(line, match, layerLine)) {
            const std::string folders = match[1].str();
            for (std::sregex_iterator it(folders.begin(), folders.end(), folderToken), end; it != end; ++it) {
                const std::string folder = Unquote((*it)[0].str());
                if (!map.rank.emplace(folder, layer).second) {
                    std::cerr << file.string() << ":" << lineNo << ": folder " << folder << " is listed twice\n";
                    ok = false;
                }
            }
            ++layer;
        } else if (section == edges && line.rfind("| `", 0) == 0) {
            std::vector<std::string> cells;
            std::string::size_type start = 1, bar;
            while ((bar = line.find('|', start)) != std::string::npos) {
                cells.push_back(Trim(line.substr(start, bar - start)));
                start = bar + 1;
            }
            if (cells.size() < 3 || cells[2].empty()) {
                std::cerr << file.string() << ":" << lineNo << ": an allowed edge needs from, to and its reason\n";
                ok = false;
                continue;
            }
            map.edges.push_back({Unquote(cells[0]), Unquote(cells[1]), cells[2], lineNo});
        }
    }
    if (map.rank.empty()) {
        std::cerr << file.string() << ": no \"## Layers\" list found\n";
        ok = false;
    }
    if (!ok)
        return std::nullopt;
    return map;
}

// The folder of the map a path belongs to: the longest listed folder it lies under.
std::optional<std::string> FolderOf(const LayerMap& map, const std::string& path)
{
    std::optional<std::string> best;
    for (const auto& [folder, rank] : map.rank)
        if (Under(path, folder) && (!best || folder.size() > best->size()))
            best = folder;
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: layercheck <root of the tree>\n";
        return 2;
    }
    const fs::path root = argv[1];
    auto map = ReadMap(root / "LAYERS.md");
    if (!map)
        return 2;

    // The source folders are the top-level folders the map names.
    std::set<std::string> tops;
    for (const auto& [folder, rank] : map->rank)
        tops.insert(folder.substr(0, folder.find('/')));

    std::vector<std::string> files;
    for (const auto& top : tops) {
        if (!fs::is_directory(root / top))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const auto ext = entry.path().extension();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
                files.push_back(fs::relative(entry.path(), root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());

    const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    int faults = 0;
    for (const auto& file : files) {
        const auto fromFolder = FolderOf(*map, file);
        if (!fromFolder) {
            std::cerr << file << ": its folder is not in LAYERS.md; add it to the layer list\n";
            ++faults;
            continue;
        }
        std::ifstream in(root / file);
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            std::smatch match;
            if (!std::regex_search(line, match, includeLine))
                continue;
            std::string target = match[1].str();
            // Includes are written from the root; a bare name is a neighbour in the same folder.
            if (!fs::exists(root / target)) {
                const auto beside = fs::path(file).parent_path() / target;
                if (!fs::exists(root / beside))
                    continue; // not ours (a library header in quotes)
                target = beside.lexically_normal().generic_string();
            }
            const auto toFolder = FolderOf(*map, target);
            if (!toFolder || map->rank.at(*toFolder) <= map->rank.at(*fromFolder))
                continue;
            bool allowed = false;
            for (auto& edge : map->edges)
                if (Under(file, edge.from) && Under(target, edge.to))
                    allowed = edge.used = true;
            if (!allowed) {
                std::cerr << file << ":" << lineNo << ": " << *fromFolder << " includes " << *toFolder << " (" << target
                          << "), an upward edge LAYERS.md does not allow\n";
                ++faults;
            }
        }
    }
    for (const auto& edge : map->edges)
        if (!edge.used) {
            std::cerr << "LAYERS.md:" << edge.line << ": allowed edge " << edge.from << " -> " << edge.to
                      << " is no longer used; remove its line\n";
            ++faults;
        }
    if (faults == 0)
        std::cout << files.size() << " files, every include goes down the layer map\n";
    return faults == 0 ? 0 : 1;
}
