#pragma once
// Which sources the build compiles together: batches in which no file's file-local names (its own or
// those of a project header only it includes) meet another file's code, and no two files define one
// external function name (they would be overloads of each other there).

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "source_names.h"

namespace batch_sources {

class TBatchPlan {
 public:
  // Reads a file's text; nothing when there is no such file.
  using TReader = std::function<std::optional<std::string>(const std::string& path)>;

  // A quoted include is looked for beside the including file, then under each root.
  TBatchPlan(TReader reader, std::vector<std::string> roots);

  // Scans the sources (paths as the build names them) and the project headers they include.
  void AddSources(const std::vector<std::string>& sources);

  // The names by which two added sources would meet in one batch; empty when they may share one.
  std::vector<std::string> Clashes(std::size_t a, std::size_t b) const;

  // The sources in batches of at most size in which no two files meet, as few as the order allows: a
  // fresh plan takes the sources in the order they were added (neighbours in a folder share most headers).
  // Given the previous plan, every batch keeps the files it still may; a file that is new or now meets a
  // neighbour joins a batch with room that it meets nowhere (one of its folder's first), else a new batch
  // at the end, and a batch left empty takes the last batch's files, so that an edit moves as few batches
  // as it can. Every source is placed: at worst a batch of its own.
  using TBatches = std::vector<std::vector<std::string>>;
  TBatches Plan(std::size_t size, const TBatches& previous = {}) const;

  // Every file read, for the build's record of what the plan depends on.
  std::vector<std::string> FilesRead() const;

 private:
  struct TUnit {
    std::string Path;
    TSourceNames OwnNames;  // the file's own, with what the macros it invokes declare there
    std::set<std::string> Headers;  // project headers, every level
    std::set<std::string> Reached;  // every identifier of the unit and its headers
    std::set<std::string> Directives;
  };

  const TSourceNames* Scan(const std::string& path, bool isHeader);
  void AddMacroDeclarations(TUnit& unit);
  void CollectHeaders(const std::string& path, std::set<std::string>& headers);
  std::optional<std::string> Resolve(const std::string& from, const std::string& include);
  bool Meets(const TUnit& user, const std::string& name, bool function, const TUnit& definer) const;
  void ClashesOneWay(const TUnit& definer, const TUnit& user, std::set<std::string>& out) const;

  TReader reader_;
  std::vector<std::string> roots_;
  std::map<std::string, std::optional<TSourceNames>> scanned_;
  std::vector<TUnit> units_;
};

}  // namespace batch_sources
