// Layer check: reads the layer map (LAYERS.md) and every `#include "…"` of the program's source folders,
// and fails on an include that goes up the map without an allowed edge of its own.
//
//   layercheck <root>        checks the tree under <root> against <root>/LAYERS.md
//
// The map's "Layers" section is a numbered list, bottom first; the folders named in backticks at the
// start of one line form one layer and may include each other. Its "Allowed upward edges" section is a
// table whose rows read | `from` | `to` | why |, where `from` and `to` are folders or single files (a
// path names everything under it). Tests, benchmarks and tools may include anything and are not read.
//
// Its "Field kinds" section names, each in a list item, the `folders` of the field kinds, the `base
// class` of every field and the `checked folder` (the application) that knows no kind: a file there
// that includes a header of a kind's folder, or casts (dynamic_cast, static_cast, reinterpret_cast) to a
// class of a kind (one that a header of those folders defines, or one derived from the base class), is
// a fault unless a row of the section's table | `from` | `to` | why | names it, `to` being the header
// (or folder) or the class.
//
// Exit code 0 when every include and cast is allowed; 1 with one line per fault otherwise (file:line
// and what it reaches); 2 when the map itself cannot be read.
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
    // The field kinds: their folders, the base class of every field, the folder that names no kind,
    // and the rows that allow a reference all the same.
    std::vector<std::string> kindFolders;
    std::string kindBase;
    std::string kindChecked;
    std::vector<Edge> kindRows;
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
    enum { none, layers, edges, kinds } section = none;
    int layer = 0, lineNo = 0;
    bool ok = true;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.rfind("## ", 0) == 0) {
            const std::string title = Trim(line.substr(3));
            section = title == "Layers"                 ? layers
                      : title == "Allowed upward edges" ? edges
                      : title == "Field kinds"          ? kinds
                                                        : none;
            continue;
        }
        if (section == kinds && line.rfind("- ", 0) == 0) {
            const auto colon = line.find(':');
            const std::string key = colon == std::string::npos ? std::string() : Trim(line.substr(2, colon - 2));
            std::vector<std::string> names;
            for (std::sregex_iterator it(line.begin(), line.end(), folderToken), end; it != end; ++it)
                names.push_back(Unquote((*it)[0].str()));
            if (key == "folders")
                map.kindFolders = names;
            else if (key == "base class" && names.size() == 1)
                map.kindBase = names[0];
            else if (key == "checked folder" && names.size() == 1)
                map.kindChecked = names[0];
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
        } else if ((section == edges || section == kinds) && line.rfind("| `", 0) == 0) {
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
            (section == edges ? map.edges : map.kindRows).push_back({Unquote(cells[0]), Unquote(cells[1]), cells[2], lineNo});
        }
    }
    if (!map.kindRows.empty() && (map.kindFolders.empty() || map.kindBase.empty() || map.kindChecked.empty())) {
        std::cerr << file.string() << ": the \"Field kinds\" section needs its folders, base class and checked folder\n";
        ok = false;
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

// The classes of the field kinds: every class a header of a kind's folder defines, and every class
// derived (through any number of steps) from the base class anywhere in the tree.
std::set<std::string> KindClasses(const LayerMap& map, const fs::path& root, const std::vector<std::string>& files)
{
    const std::regex classHead(R"re(^\s*(?:class|struct)\s+(?:\w+\s+)?(T\w+)\s*(?:final\s*)?(:[^{;]*)?(?:\{.*)?$)re");
    const std::regex baseName(R"re((?:public|protected|private)\s+(T\w+))re");
    std::set<std::string> classes;
    std::multimap<std::string, std::string> derived; // base -> class
    for (const auto& file : files) {
        if (fs::path(file).extension() != ".h")
            continue;
        const bool inKind = std::any_of(map.kindFolders.begin(), map.kindFolders.end(),
                                        [&](const std::string& folder) { return Under(file, folder); });
        std::ifstream in(root / file);
        std::string line;
        while (std::getline(in, line)) {
            std::smatch match;
            if (!std::regex_search(line, match, classHead))
                continue;
            const std::string name = match[1].str();
            const std::string bases = match[2].str();
            if (inKind)
                classes.insert(name);
            for (std::sregex_iterator it(bases.begin(), bases.end(), baseName), end; it != end; ++it)
                derived.emplace((*it)[1].str(), name);
        }
    }
    std::vector<std::string> open{map.kindBase};
    while (!open.empty()) {
        const std::string base = open.back();
        open.pop_back();
        for (auto [it, end] = derived.equal_range(base); it != end; ++it)
            if (classes.insert(it->second).second)
                open.push_back(it->second);
    }
    classes.erase(map.kindBase);
    return classes;
}

// A reference of the checked folder to a kind, allowed when a row names the file and the target.
bool KindRowAllows(LayerMap& map, const std::string& file, const std::string& target)
{
    bool allowed = false;
    for (auto& row : map.kindRows)
        if (Under(file, row.from) && (Under(target, row.to) || target == row.to))
            allowed = row.used = true;
    return allowed;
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
    const std::regex castExpr(R"re(\b(?:dynamic|static|reinterpret)_cast\s*<\s*(?:const\s+)?(T\w+)\s*(?:const\s*)?[*&])re");
    const std::set<std::string> kindClasses =
        map->kindChecked.empty() ? std::set<std::string>() : KindClasses(*map, root, files);
    int faults = 0;
    for (const auto& file : files) {
        const auto fromFolder = FolderOf(*map, file);
        if (!fromFolder) {
            std::cerr << file << ": its folder is not in LAYERS.md; add it to the layer list\n";
            ++faults;
            continue;
        }
        const bool checked = !map->kindChecked.empty() && Under(file, map->kindChecked);
        std::ifstream in(root / file);
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            if (checked)
                for (std::sregex_iterator it(line.begin(), line.end(), castExpr), end; it != end; ++it) {
                    const std::string cls = (*it)[1].str();
                    if (kindClasses.count(cls) && !KindRowAllows(*map, file, cls)) {
                        std::cerr << file << ":" << lineNo << ": " << map->kindChecked << " casts to " << cls
                                  << ", a class of a field kind; ask the field (a virtual of " << map->kindBase
                                  << ") or its kind's description instead\n";
                        ++faults;
                    }
                }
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
            if (checked &&
                std::any_of(map->kindFolders.begin(), map->kindFolders.end(),
                            [&](const std::string& folder) { return Under(target, folder); }) &&
                !KindRowAllows(*map, file, target)) {
                std::cerr << file << ":" << lineNo << ": " << map->kindChecked << " includes " << target
                          << ", a header of a field kind; take the kind's description instead\n";
                ++faults;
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
    for (const auto& row : map->kindRows)
        if (!row.used) {
            std::cerr << "LAYERS.md:" << row.line << ": allowed kind reference " << row.from << " -> " << row.to
                      << " is no longer used; remove its line\n";
            ++faults;
        }
    if (faults == 0)
        std::cout << files.size() << " files, every include goes down the layer map"
                  << (map->kindChecked.empty() ? "" : " and " + map->kindChecked + " names no field kind") << "\n";
    return faults == 0 ? 0 : 1;
}
