// Chooses and writes the batches a target's sources are compiled in, in two steps, so that the build knows
// how many batch files there are before it compiles any:
//   batch_sources plan --out DIR --size N [--root DIR]... --sources LIST --depfile FILE
//     chooses the batches (keeping those of the plan DIR holds where they still hold) and writes DIR/plan.txt
//     and DIR/count.txt, the number of batches, which the build's configuration reads;
//   batch_sources write --out DIR --count K
//     writes DIR/batch_0.cxx .. batch_K-1.cxx from the plan, and removes those beyond.
// LIST holds a source path a line. A file whose text would not change is left alone, so the batches a source
// edit does not move are not compiled again, and an unchanged count does not configure the build again.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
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

const char* const kUsage =
    "usage: batch_sources plan --out DIR --size N [--root DIR]... --sources LIST --depfile FILE\n"
    "       batch_sources write --out DIR --count K";

// plan.txt: a batch a line, its sources separated by tabs.
std::string PlanText(const batch_sources::TBatchPlan::TBatches& batches) {
  std::string text;
  for (const std::vector<std::string>& batch : batches) {
    for (std::size_t i = 0; i < batch.size(); ++i) text += (i == 0 ? "" : "\t") + batch[i];
    text += "\n";
  }
  return text;
}

batch_sources::TBatchPlan::TBatches ReadPlan(const std::string& text) {
  batch_sources::TBatchPlan::TBatches batches;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string>& batch = batches.emplace_back();
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, '\t');) {
      if (!field.empty()) batch.push_back(field);
    }
  }
  return batches;
}

std::vector<std::string> ReadLines(const std::string& path) {
  const std::optional<std::string> text = ReadFile(path);
  if (!text) throw std::runtime_error("cannot read " + path);
  std::vector<std::string> lines;
  std::istringstream in(*text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

void Plan(const std::filesystem::path& out, std::size_t size, const std::vector<std::string>& roots,
          const std::string& sourcesList, const std::string& depfile) {
  batch_sources::TBatchPlan plan(ReadFile, roots);
  // The build plans before it configures again (the count is an input of the configuration), so after a source
  // was removed or renamed the list still names it: it is left out here, and the configuration that follows
  // writes the list anew, which plans again.
  std::vector<std::string> sources;
  for (const std::string& source : ReadLines(sourcesList)) {
    std::error_code error;
    if (std::filesystem::is_regular_file(source, error)) sources.push_back(source);
    else std::cout << "batch_sources: " << source << " is gone; planned without it\n";
  }
  plan.AddSources(sources);
  const std::filesystem::path planFile = out / "plan.txt";
  const std::optional<std::string> before = ReadFile(planFile.string());
  const batch_sources::TBatchPlan::TBatches batches = plan.Plan(size, before ? ReadPlan(*before) : batch_sources::TBatchPlan::TBatches{});
  std::filesystem::create_directories(out);
  WriteIfChanged(planFile, PlanText(batches));
  WriteIfChanged(out / "count.txt", std::to_string(batches.size()) + "\n");
  std::string deps = DepfilePath(planFile.string()) + ":";
  for (const std::string& file : plan.FilesRead()) deps += " \\\n  " + DepfilePath(std::filesystem::absolute(file).string());
  WriteIfChanged(depfile, deps + "\n");
}

void Write(const std::filesystem::path& out, std::size_t count) {
  const std::optional<std::string> text = ReadFile((out / "plan.txt").string());
  if (!text) throw std::runtime_error("no plan in " + out.string());
  const batch_sources::TBatchPlan::TBatches batches = ReadPlan(*text);
  // The count is read when the build is configured, and the plan's count file is one of the configuration's
  // inputs, so the two differ only when the plan was changed by hand.
  if (batches.size() != count) {
    throw std::runtime_error(out.string() + "/plan.txt holds " + std::to_string(batches.size()) +
                             " batches where the build expects " + std::to_string(count) + ": configure the build again");
  }
  for (std::size_t b = 0; b < batches.size(); ++b) {
    std::string text = "// One translation unit of the build: no file-local name of one of these files meets another.\n";
    for (const std::string& source : batches[b]) {
      text += "#include \"" + std::filesystem::relative(source, out).string() + "\"\n";
    }
    WriteIfChanged(out / ("batch_" + std::to_string(b) + ".cxx"), text);
  }
  for (std::size_t b = batches.size();; ++b) {
    if (!std::filesystem::remove(out / ("batch_" + std::to_string(b) + ".cxx"))) break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc < 2) throw std::runtime_error(kUsage);
    const std::string step = argv[1];
    std::filesystem::path out;
    std::string sourcesList, depfile;
    std::size_t size = 0, count = 0;
    std::vector<std::string> roots;
    for (int i = 2; i + 1 < argc; i += 2) {
      const std::string option = argv[i], value = argv[i + 1];
      if (option == "--out") out = value;
      else if (option == "--size") size = std::stoul(value);
      else if (option == "--count") count = std::stoul(value);
      else if (option == "--root") roots.push_back(value);
      else if (option == "--sources") sourcesList = value;
      else if (option == "--depfile") depfile = value;
      else throw std::runtime_error("unknown option " + option);
    }
    if (step == "plan" && !out.empty() && size > 0 && !sourcesList.empty() && !depfile.empty()) {
      Plan(out, size, roots, sourcesList, depfile);
    } else if (step == "write" && !out.empty() && count > 0) {
      Write(out, count);
    } else {
      throw std::runtime_error(kUsage);
    }
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    std::cerr << "batch_sources: " << error.what() << "\n";
    return EXIT_FAILURE;
  }
}
