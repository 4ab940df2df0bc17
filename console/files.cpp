// File existence, wildcard matching and raw memory images. None of these stops the
// program or shows a message: any failure gives the empty result (or false).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "console/console.h"
#include "core/durable_files.h"

namespace console {

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxSpecification = 78;
constexpr size_t kNameWidth = 12;  // 8.3

// DOS paths: "\" separates, a leading drive letter names the one disk there is.
std::string HostPath(std::string_view dosPath) {
    std::string path(dosPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
        path.erase(0, 2);
    return path;
}

// The one length limit of every file operation, as DOS paths have it.
bool UsableName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxSpecification;
}

struct Specification {
    fs::path folder;
    std::string pattern;
};

std::optional<Specification> Parse(std::string_view specification) {
    if (!UsableName(specification)) return std::nullopt;
    const std::string path = HostPath(specification);
    const size_t slash = path.rfind('/');
    Specification parsed;
    parsed.folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    parsed.pattern = slash == std::string::npos ? path : path.substr(slash + 1);
    if (parsed.pattern.empty() || parsed.folder.string().find_first_of("*?") != std::string::npos)
        return std::nullopt;
    return parsed;
}

bool SameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

// * matches any run of characters, ? any one; case does not count.
bool Matches(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || SameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// As on DOS, "name.*" also finds a name without an extension ("*.*" finds every file).
bool MatchesDosName(std::string_view pattern, std::string_view name) {
    if (Matches(pattern, name)) return true;
    return pattern.ends_with(".*") && name.find('.') == std::string_view::npos &&
           Matches(pattern.substr(0, pattern.size() - 2), name);
}

// The ordinary files that match, sorted by name so that the order is always the same.
std::vector<std::string> MatchingNames(std::string_view specification) {
    std::vector<std::string> names;
    const std::optional<Specification> parsed = Parse(specification);
    if (!parsed) return names;
    std::error_code error;
    for (fs::directory_iterator at(parsed->folder, error), end; !error && at != end;
         at.increment(error)) {
        std::error_code ignored;
        if (!at->is_regular_file(ignored)) continue;
        std::string name = at->path().filename().string();
        if (MatchesDosName(parsed->pattern, name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

size_t ElementSize(int elementType) {
    return elementType > 0 ? static_cast<size_t>(elementType) : NumberTypeSize(elementType);
}

size_t ImageSize(int elementType, int count) {
    return count > 0 ? ElementSize(elementType) * static_cast<size_t>(count) : 0;
}

}  // namespace

int FileExists(std::string_view specification) {
    return MatchingNames(specification).empty() ? 0 : -1;
}

int CountMatchingFiles(std::string_view specification) {
    return static_cast<int>(MatchingNames(specification).size());
}

void ReadMatchingNames(std::vector<std::string>& names) {
    if (names.empty()) return;
    const std::vector<std::string> found = MatchingNames(names[0]);
    for (size_t i = 0; i < found.size() && i + 1 < names.size(); ++i) {
        std::string& element = names[i + 1];
        if (element.size() < kNameWidth) return;
        const size_t copied = std::min(found[i].size(), element.size());
        std::copy_n(found[i].begin(), copied, element.begin());
        std::fill(element.begin() + static_cast<std::ptrdiff_t>(copied), element.end(), ' ');
    }
}

void LoadArrayImage(const std::string& file, void* array, int elementType, int count) {
    const size_t size = ImageSize(elementType, count);
    if (!array || size == 0 || !UsableName(file)) return;
    std::FILE* in = std::fopen(HostPath(file).c_str(), "rb");
    if (!in) return;
    // A short file leaves the rest as it was.
    [[maybe_unused]] const size_t read = std::fread(array, 1, size, in);
    std::fclose(in);
}

bool SaveArrayImage(const std::string& file, const void* array, int elementType, int count) {
    if (!UsableName(file)) return false;
    const size_t size = array ? ImageSize(elementType, count) : 0;
    return core::ReplaceFile(HostPath(file),
                             std::string_view(static_cast<const char*>(array), size));
}

}  // namespace console
