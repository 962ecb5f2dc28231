// What a shell command writes to its standard output, for tests that read files back through a tool
// (pdftotext, pdfinfo, unzip); empty when the tool is missing.
#pragma once

#include <cstdio>
#include <string>

inline std::string CommandOutput(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// The text pdftotext reads from a PDF, its layout kept (all pages, or pages first to last); empty without
// the tool.
inline std::string PdfToText(const std::string& pdf, int first = 0, int last = 0)
{
    const std::string pages =
        first > 0 ? " -f " + std::to_string(first) + " -l " + std::to_string(last > 0 ? last : first) : std::string();
    return CommandOutput("pdftotext -layout" + pages + " '" + pdf + "' - 2>/dev/null");
}
