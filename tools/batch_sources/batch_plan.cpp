/*
 * Turns scanned sources into batches that can be compiled as one translation unit. AddSources
 * reads the sources and, recursively, the quoted includes it can resolve, through a cache keyed by
 * normalised path. Clashes compares two of the resulting units by index, and Plan groups units
 * greedily so that no pair in a batch clashes. AddSources has to run first: the const methods look
 * into the units and the cache and read no file themselves.
 */
#include "batch_plan.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>

namespace batch_sources {
namespace {

// Works on the text alone, so the file need not exist: "a/b/../c.h" becomes "a/c.h". Cache keys,
// header sets and a previous plan's paths can then be compared as strings.
std::string Normal(const std::filesystem::path& path) { return path.lexically_normal().string(); }

}  // namespace

TBatchPlan::TBatchPlan(TReader reader, std::vector<std::string> roots)
    : reader_(std::move(reader)), roots_(std::move(roots)) {}

// A failed read is cached too, as an empty optional, so a missing candidate is not tried again.
// isHeader counts at the first call for a path; later calls get the names found then. The pointer
// survives later scans, because std::map does not move its elements.
const TSourceNames* TBatchPlan::Scan(const std::string& path, bool isHeader) {
  auto found = scanned_.find(path);
  if (found == scanned_.end()) {
    std::optional<TSourceNames> names;
    if (const std::optional<std::string> text = reader_(path)) names = ScanSource(*text, isHeader);
    found = scanned_.emplace(path, std::move(names)).first;
  }
  return found->second ? &*found->second : nullptr;
}

std::optional<std::string> TBatchPlan::Resolve(const std::string& from, const std::string& include) {
  std::vector<std::string> candidates = {Normal(std::filesystem::path(from).parent_path() / include)};
  for (const std::string& root : roots_) candidates.push_back(Normal(std::filesystem::path(root) / include));
  for (const std::string& candidate : candidates) {
    // Scanning doubles as the test for existence, so a resolved header is already in the cache.
    // The first readable candidate wins.
    if (Scan(candidate, true) != nullptr) return candidate;
  }
  return std::nullopt;
}

void TBatchPlan::CollectHeaders(const std::string& path, std::set<std::string>& headers) {
  // units_.back() is the unit being added, so its own path is scanned as a source and whatever it
  // includes as a header.
  const TSourceNames* names = Scan(path, path != units_.back().Path);
  if (names == nullptr) return;
  const std::vector<std::string> includes = names->Includes;
  for (const std::string& include : includes) {
    const std::optional<std::string> header = Resolve(path, include);
    // A header already in the set is not entered again, which ends include cycles and repeated
    // includes.
    if (header && headers.insert(*header).second) CollectHeaders(*header, headers);
  }
}

void TBatchPlan::AddSources(const std::vector<std::string>& sources) {
  for (const std::string& source : sources) {
    // The unit joins units_ before it is filled, because CollectHeaders compares paths with
    // units_.back().
    units_.emplace_back();
    TUnit& added = units_.back();
    added.Path = Normal(source);
    const TSourceNames* own = Scan(added.Path, false);
    if (own == nullptr) throw std::runtime_error("cannot read " + added.Path);
    // A copy: the names that macros declare for this unit are added to it and must not reach the
    // cached scan.
    added.OwnNames = *own;
    CollectHeaders(added.Path, added.Headers);
    AddMacroDeclarations(added);
    // Taken after AddMacroDeclarations, so that names declared through macros count as reached;
    // Meets gives up on a name missing from Reached.
    added.Reached = added.OwnNames.Mentioned;
    added.Directives = added.OwnNames.Directives;
    for (const std::string& header : added.Headers) {
      // Not null: a path enters Headers after Resolve has scanned it successfully.
      const TSourceNames* names = Scan(header, true);
      added.Reached.insert(names->Mentioned.begin(), names->Mentioned.end());
      added.Directives.insert(names->Directives.begin(), names->Directives.end());
    }
  }
}

// A macro invoked at namespace scope declares what its body declares: a name spelt in the body is the
// same at every invocation, so two files invoking it in one namespace meet by it.
void TBatchPlan::AddMacroDeclarations(TUnit& unit) {
  for (const auto& [macro, anonymous] : unit.OwnNames.Invocations) {
    const std::string* body = nullptr;
    // The file's own definition goes before one from a header; among headers the first in path
    // order is used.
    if (auto own = unit.OwnNames.MacroBodies.find(macro); own != unit.OwnNames.MacroBodies.end()) body = &own->second;
    for (const std::string& header : unit.Headers) {
      if (body != nullptr) break;
      const auto& bodies = scanned_.at(header)->MacroBodies;
      if (auto found = bodies.find(macro); found != bodies.end()) body = &found->second;
    }
    if (body == nullptr) continue;
    // The wrapper gives the body the linkage it has where it is invoked: "void Run() {}" becomes a
    // local name inside it and an external one without it.
    const std::string code = anonymous ? "namespace {\n" + *body + "\n}\n" : *body;
    const TSourceNames declared = ScanSource(code, false);
    unit.OwnNames.Locals.insert(declared.Locals.begin(), declared.Locals.end());
    unit.OwnNames.LocalFunctions.insert(declared.LocalFunctions.begin(), declared.LocalFunctions.end());
    unit.OwnNames.Externals.insert(declared.Externals.begin(), declared.Externals.end());
    // (What the body defines depends on the arguments, so it is never taken as the same as another's.)
    unit.OwnNames.Mentioned.insert(declared.Locals.begin(), declared.Locals.end());
    unit.OwnNames.Called.insert(declared.Locals.begin(), declared.Locals.end());
  }
}

// Does the user's code (its own text, or a header the definer's code does not already bring in before
// it) spell the name where the definer's could be meant? A file-local function is met only by a call.
bool TBatchPlan::Meets(const TUnit& user, const std::string& name, bool function, const TUnit& definer) const {
  if (user.Reached.count(name) == 0) return false;
  auto spells = [&](const TSourceNames& names) {
    return (function ? names.Called : names.Mentioned).count(name) != 0;
  };
  if (spells(user.OwnNames)) return true;
  for (const std::string& header : user.Headers) {
    if (definer.Headers.count(header) == 0 && spells(*scanned_.at(header))) return true;
  }
  return false;
}

void TBatchPlan::ClashesOneWay(const TUnit& definer, const TUnit& user, std::set<std::string>& out) const {
  auto check = [&](const TSourceNames& names) {
    for (const std::string& name : names.Locals) {
      const auto definition = names.Definitions.find(name);
      const auto theirs = user.OwnNames.Definitions.find(name);
      // Two files that both say "using Id = int;" repeat one meaning, so the name is no clash. A
      // name without a recorded definition does not get this exemption.
      if (definition != names.Definitions.end() && theirs != user.OwnNames.Definitions.end() &&
          definition->second == theirs->second) {
        continue;
      }
      if (Meets(user, name, names.LocalFunctions.count(name) != 0, definer)) out.insert(name);
    }
  };
  check(definer.OwnNames);
  for (const std::string& header : definer.Headers) {
    // Names from a header both units include are the same entities for both, so they are not
    // checked.
    if (user.Headers.count(header) == 0) check(*scanned_.at(header));
  }
}

std::vector<std::string> TBatchPlan::Clashes(std::size_t a, std::size_t b) const {
  const TUnit& first = units_.at(a);
  const TUnit& second = units_.at(b);
  std::set<std::string> names;
  ClashesOneWay(first, second, names);
  ClashesOneWay(second, first, names);
  for (const std::string& name : first.OwnNames.Externals) {
    if (second.OwnNames.Externals.count(name) != 0) names.insert(name);
  }
  // A using-directive reaches every later file; files with directives come last in a batch, so only two
  // different sets of them meet.
  if (!first.Directives.empty() && !second.Directives.empty() && first.Directives != second.Directives) {
    names.insert("using namespace");
  }
  return {names.begin(), names.end()};
}

TBatchPlan::TBatches TBatchPlan::Plan(std::size_t size, const TBatches& previous) const {
  std::map<std::string, std::size_t> index;
  for (std::size_t unit = 0; unit < units_.size(); ++unit) index.emplace(units_[unit].Path, unit);
  // The size is tested first, so a full batch costs no pairwise comparison.
  auto fits = [&](std::size_t unit, const std::vector<std::size_t>& batch) {
    return batch.size() < size &&
           std::all_of(batch.begin(), batch.end(), [&](std::size_t other) { return Clashes(unit, other).empty(); });
  };

  std::vector<std::vector<std::size_t>> batches;
  std::vector<bool> placed(units_.size(), false);
  for (const std::vector<std::string>& before : previous) {
    std::vector<std::size_t>& batch = batches.emplace_back();
    for (const std::string& path : before) {
      const auto found = index.find(Normal(path));
      // A path dropped here that is still a source stays unplaced and is dealt with by the
      // placement loop below.
      if (found == index.end() || placed[found->second] || !fits(found->second, batch)) continue;
      batch.push_back(found->second);
      placed[found->second] = true;
    }
  }
  // With batches A, empty, C, D the gap takes D, giving A, D, C: one batch changes its number
  // instead of two. The index stays put after a move, since the batch moved in may be empty as
  // well.
  for (std::size_t b = 0; b < batches.size();) {
    if (!batches[b].empty()) {
      ++b;
      continue;
    }
    batches[b] = std::move(batches.back());
    batches.pop_back();
  }

  const bool fresh = batches.empty();
  auto folder = [&](std::size_t unit) { return std::filesystem::path(units_[unit].Path).parent_path(); };
  for (std::size_t unit = 0; unit < units_.size(); ++unit) {
    if (placed[unit]) continue;
    std::vector<std::size_t>* chosen = nullptr;
    if (!fresh) {
      for (std::vector<std::size_t>& batch : batches) {
        const bool neighbours = std::any_of(batch.begin(), batch.end(), [&](std::size_t other) { return folder(other) == folder(unit); });
        if (neighbours && fits(unit, batch)) {
          chosen = &batch;
          break;
        }
      }
    }
    // The newest batch first: the sources come folder by folder.
    for (std::size_t b = batches.size(); b-- > 0 && chosen == nullptr;) {
      if (fits(unit, batches[b])) chosen = &batches[b];
    }
    // The pointer is taken after the vector has grown and used before it grows again, so
    // reallocation cannot invalidate it.
    if (chosen == nullptr) chosen = &batches.emplace_back();
    chosen->push_back(unit);
  }

  TBatches plan;
  for (std::vector<std::size_t>& batch : batches) {
    // A using-directive affects the text after it, so files with one go last. The partition is
    // stable to keep the order, and so the batch's text, otherwise unchanged.
    std::stable_partition(batch.begin(), batch.end(), [&](std::size_t unit) { return units_[unit].Directives.empty(); });
    std::vector<std::string>& paths = plan.emplace_back();
    for (std::size_t unit : batch) paths.push_back(units_[unit].Path);
  }
  return plan;
}

std::vector<std::string> TBatchPlan::FilesRead() const {
  std::vector<std::string> files;
  for (const auto& [path, names] : scanned_) {
    // Paths that were tried and not found are in the cache without names.
    if (names) files.push_back(path);
  }
  return files;
}

}  // namespace batch_sources
