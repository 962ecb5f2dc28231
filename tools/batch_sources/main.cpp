// Writes the batches a target's sources are compiled in: batch_sources --out DIR --size N --count K
// [--root DIR]... --sources LIST --depfile FILE. LIST holds a source path a line. A batch file whose text
// would not change is left alone, so the batches a source edit does not move are not compiled again.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch_plan.h"

namespace {

std::optional<std::string> ReadFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteIfChanged(const std::filesystem::path& path, const std::string& text) {
  if (ReadFile(path.string()) == text) return;
  const std::filesystem::path temporary = path.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, path);
}

std::string DepfilePath(const std::string& path) {
  std::string escaped;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '$') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::filesystem::path out;
    std::string sourcesList, depfile;
    std::size_t size = 8, count = 1;
    std::vector<std::string> roots;
    for (int i = 1; i + 1 < argc; i += 2) {
      const std::string option = argv[i], value = argv[i + 1];
      if (option == "--out") out = value;
      else if (option == "--size") size = std::stoul(value);
      else if (option == "--count") count = std::stoul(value);
      else if (option == "--root") roots.push_back(value);
      else if (option == "--sources") sourcesList = value;
      else if (option == "--depfile") depfile = value;
      else throw std::runtime_error("unknown option " + option);
    }
    if (out.empty() || sourcesList.empty() || depfile.empty() || size == 0 || count == 0) {
      throw std::runtime_error("usage: batch_sources --out DIR --size N --count K [--root DIR]... --sources LIST --depfile FILE");
    }
    const std::optional<std::string> list = ReadFile(sourcesList);
    if (!list) throw std::runtime_error("cannot read " + sourcesList);
    std::vector<std::string> sources;
    std::istringstream lines(*list);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty()) sources.push_back(line);
    }

    batch_sources::TBatchPlan plan(ReadFile, roots);
    plan.AddSources(sources);
    const std::vector<std::vector<std::string>> batches = plan.Plan(size, count);

    std::filesystem::create_directories(out);
    for (std::size_t b = 0; b < batches.size(); ++b) {
      std::string text = "// One translation unit of the build: no file-local name of one of these files meets another.\n";
      for (const std::string& source : batches[b]) {
        text += "#include \"" + std::filesystem::relative(source, out).string() + "\"\n";
      }
      WriteIfChanged(out / ("batch_" + std::to_string(b) + ".cxx"), text);
    }
    std::string deps = DepfilePath((out / "batch_0.cxx").string()) + ":";
    for (const std::string& file : plan.FilesRead()) deps += " \\\n  " + DepfilePath(std::filesystem::absolute(file).string());
    WriteIfChanged(depfile, deps + "\n");
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    std::cerr << "batch_sources: " << error.what() << "\n";
    return EXIT_FAILURE;
  }
}
