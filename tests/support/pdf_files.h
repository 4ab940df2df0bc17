// The PDF files of the pdf: printer, read back with poppler's tools as a user would.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/tmux_session.h"

namespace headless {

// pdftotext and pdfinfo are there.
inline bool PdfToolsAvailable() {
    return tmux::RunProgram({"pdfinfo", "-v"}).status == 0;
}

// The names of the PDF files in a folder, sorted.
inline std::vector<std::string> PdfFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".pdf") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The text of the pages as pdftotext lays it out, pages parted by form feeds.
inline std::string PdfText(const std::string& path) {
    return tmux::RunProgram({"pdftotext", "-layout", path, "-"}).output;
}

// The text with each run of blanks made one: pdftotext keeps the columns only roughly.
inline std::string Squeezed(const std::string& text) {
    std::string squeezed;
    for (const char c : text)
        if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
    return squeezed;
}

// A field of pdfinfo ("Pages", "Page size"), its value without the blanks before it.
inline std::string PdfInfo(const std::string& path, const std::string& field) {
    const std::string info = tmux::RunProgram({"pdfinfo", path}).output;
    const size_t at = info.find(field + ":");
    if (at == std::string::npos) return "";
    const size_t start = info.find_first_not_of(' ', at + field.size() + 1);
    return info.substr(start, info.find('\n', start) - start);
}

}  // namespace headless
