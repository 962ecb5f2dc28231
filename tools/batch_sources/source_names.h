#pragma once
// What one C++ file brings into a translation unit that a later file of the same batch would see.
//
// The build compiles sources in batches, each batch one translation unit. A name a file means to keep to
// itself (an anonymous namespace's member, a static or const object, a type or alias of a .cpp, a macro)
// stops being its own there: a neighbour that defines or mentions the same name fails to compile, or a call
// quietly reaches the other file's overload. The scan is token-level, not a parser: where it is unsure it
// lists a name rather than miss one, since a name listed in error only narrows the batches a file may join.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace batch_sources {

struct TSourceNames {
  // Names the file keeps to itself (for a header: those it defines for every file including it but
  // means as file-local, such as an anonymous namespace's members and its macros).
  std::set<std::string> Locals;
  // Those of them that are functions or namespace aliases: another file meets one only by calling (or
  // qualifying with, or defining) that name.
  std::set<std::string> LocalFunctions;
  // Free functions and objects the file defines with external linkage, outside any anonymous namespace.
  // Two files defining one such name in one batch would see each other's as overloads.
  std::set<std::string> Externals;
  // A macro's or an alias's definition, for those of the locals that are one: a file that defines the
  // name the same way redeclares it harmlessly.
  std::map<std::string, std::string> Definitions;
  // Every identifier the file spells where a name of namespace scope could be meant (not a member after
  // "." or "->", nor a name qualified by a class or namespace), in code and in preprocessor lines.
  std::set<std::string> Mentioned;
  // Those it calls, qualifies with, takes the address of, or defines (and every name of its preprocessor
  // lines).
  std::set<std::string> Called;
  // The using-directives it gives at namespace scope ("::ns target"): they reach every later file.
  std::set<std::string> Directives;
  // The bodies of the macros it defines, and the macros it invokes at namespace scope (true: inside an
  // anonymous namespace): a macro's body may declare names of its own where it is invoked.
  std::map<std::string, std::string> MacroBodies;
  std::set<std::pair<std::string, bool>> Invocations;
  // The quoted includes, as written.
  std::vector<std::string> Includes;
};

// Scans the text of one file. A header's own types, functions and constants are shared by every file
// that includes it, so only its file-local kinds of names are listed as its locals.
TSourceNames ScanSource(std::string_view text, bool isHeader);

}  // namespace batch_sources
