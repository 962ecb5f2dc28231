/*
 * Checks the scan that sorts a C++ source's names into local, external, called and mentioned ones,
 * and the plan that uses them to put files into batches where no two clash. The scan tests hand a
 * text straight to ScanSource. The plan tests put texts into a map of paths, and the fixture
 * builds a TBatchPlan that reads its files from that map, so it must be filled before the batches
 * are asked for. A plan then answers either for two files by index, with the names they clash on,
 * or for all its sources, with the batches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/batch_sources/batch_plan.h"
#include "tools/batch_sources/source_names.h"

namespace {

using batch_sources::ScanSource;
using batch_sources::TBatchPlan;

bool Has(const std::set<std::string>& names, const std::string& name) { return names.count(name) != 0; }

// What a file keeps to itself, and what it only uses.
TEST(BatchSourcesScan, FileLocalNamesAndUses) {
  // The raw string ends only at its own delimiter, so the sample can hold quotes and line ends
  // unescaped. The closing false marks the text as a source; the header test passes true.
  const batch_sources::TSourceNames names = ScanSource(R"cpp(
#include "shell/thing.h"
#define LOCAL_MACRO(x) (x + 1)
namespace tallyra {
constexpr int kLimit = 3;
const char* const kSection = "Section";
namespace {
struct TRow { int a; };
enum { eFirst, eSecond = 4 };
QString Caption(int which) { return "{ not a brace }"; }
using TRows = std::vector<TRow>;
}  // namespace
static int Counter(int) { return 0; }
namespace text = platform::text;
double Exported(double x) { return x * kLimit; }
void TWindow::Member() { helper(); }
TWindow::TWindow(int a) : base_{a}, other_(a) { built(); }
}  // namespace tallyra
TEST(Suite, Name) { int local = 1; }
// kInComment
)cpp", false);
  // kLimit and kSection stand outside the anonymous namespace but are const at namespace scope,
  // which gives them internal linkage; Counter has it by static.
  for (const char* local : {"LOCAL_MACRO", "kLimit", "kSection", "TRow", "eFirst", "eSecond", "Caption", "TRows",
                            "Counter", "text"}) {
    EXPECT_TRUE(Has(names.Locals, local)) << local;
  }
  // The near misses: TEST(Suite, Name) has the shape of a function definition, base_{a} opens a
  // brace that is not the constructor's body, and `a` is only a parameter or a struct's member.
  for (const char* notLocal : {"Exported", "Member", "TWindow", "TEST", "Suite", "local", "base_", "helper", "a"}) {
    EXPECT_FALSE(Has(names.Locals, notLocal)) << notLocal;
  }
  // Functions are also listed apart because a call is what meets them, while a constant such as
  // kLimit is met by a plain mention.
  EXPECT_TRUE(Has(names.LocalFunctions, "Caption"));
  EXPECT_TRUE(Has(names.LocalFunctions, "text"));  // a namespace alias is met only through "text::"
  EXPECT_FALSE(Has(names.LocalFunctions, "kLimit"));
  EXPECT_TRUE(Has(names.Externals, "Exported"));
  // Member is defined with its class's name before it, so a free function called Member in another
  // file would not be its overload.
  EXPECT_FALSE(Has(names.Externals, "Member"));
  EXPECT_TRUE(Has(names.Called, "helper"));
  EXPECT_FALSE(Has(names.Mentioned, "kInComment"));
  EXPECT_FALSE(Has(names.Mentioned, "brace"));
  EXPECT_EQ(names.Includes, std::vector<std::string>{"shell/thing.h"});
}

// A header's own types and functions are shared by every file including it; only what it means as
// file-local (an anonymous namespace, its macros but not its guard) is listed.
TEST(BatchSourcesScan, HeaderListsOnlyItsFileLocalNames) {
  const batch_sources::TSourceNames names = ScanSource(R"cpp(
#ifndef THING_H
#define THING_H
#define THING_MACRO 1
namespace tallyra {
constexpr int kShared = 2;
struct TShared {};
inline int SharedHelper() { return 1; }
namespace {
int HeaderLocal() { return 2; }
}
}
#endif
)cpp", true);
  // Compared as a whole set, so a listed guard THING_H or a listed kShared fails too. kShared has
  // the same form as kLimit in the source sample; only the header flag makes the difference.
  EXPECT_EQ(names.Locals, (std::set<std::string>{"HeaderLocal", "THING_MACRO"}));
  EXPECT_TRUE(names.Externals.empty());
}

TEST(BatchSourcesScan, MembersAndQualifiedNamesAreNotUses) {
  // A name after a dot, an arrow or ns:: is looked up in that class or namespace, so a file-local
  // of the same name is not meant. A leading :: with nothing before it looks in the global
  // namespace, and so counts as a call of Global.
  const batch_sources::TSourceNames names = ScanSource("void f() { a.kSection(); b->Caption(); ns::Row(); ::Global(); }", false);
  EXPECT_FALSE(Has(names.Mentioned, "kSection"));
  EXPECT_FALSE(Has(names.Mentioned, "Caption"));
  EXPECT_FALSE(Has(names.Mentioned, "Row"));
  EXPECT_TRUE(Has(names.Called, "Global"));
}

// A small project in memory: a.cpp and b.cpp clash, or not, by the names they keep to themselves.
class BatchPlanTest : public ::testing::Test {
 protected:
  std::map<std::string, std::string> files_;

  // The plan's reader captures the fixture, so the returned plan must not outlive the test. "/src"
  // is the include directory that turns "shared.h" into "/src/shared.h".
  TBatchPlan Plan(const std::vector<std::string>& sources) {
    TBatchPlan plan(
        [this](const std::string& path) -> std::optional<std::string> {
          auto found = files_.find(path);
          // find, not operator[], so that a path nobody wrote reads as absent instead of becoming
          // an empty file.
          if (found == files_.end()) return std::nullopt;
          return found->second;
        },
        {"/src"});
    plan.AddSources(sources);
    return plan;
  }

  // Replaces both files and builds a new plan each time, so nothing is carried from one case to
  // the next; headers already in the map stay readable. The indices 0 and 1 follow the order of
  // the list given to Plan.
  std::vector<std::string> Clashes(const std::string& a, const std::string& b) {
    files_["/src/a.cpp"] = a;
    files_["/src/b.cpp"] = b;
    return Plan({"/src/a.cpp", "/src/b.cpp"}).Clashes(0, 1);
  }
};

TEST_F(BatchPlanTest, TwoFilesMeetByWhatOneKeepsToItselfAndTheOtherSpells) {
  files_["/src/shared.h"] = "namespace { inline int SharedLocal() { return 1; } }\n";
  files_["/src/only_a.h"] = "#define ONLY_A 1\nnamespace { int HeaderHelper() { return 1; } }\n";
  struct TCase {
    const char* why;
    const char* a;
    const char* b;
    std::vector<std::string> clashes;
  };
  // An empty list means the two may share a batch. The comparison rows rest on C++20's rewriting:
  // a != b may become !(a == b), and a < b may become (a <=> b) < 0, so the operator is called
  // without being spelled.
  const TCase cases[] = {
      {"both define one constant", "namespace { const char* kSection = \"A\"; }",
       "namespace { const char* kSection = \"B\"; }", {"kSection"}},
      {"a constant of a named namespace is file-local too", "namespace n { constexpr int kMax = 1; }",
       "namespace n { constexpr int kMax = 2; }", {"kMax"}},
      {"one uses a name the other keeps", "namespace { int Row; }", "int f() { return Row; }", {"Row"}},
      {"a file-local function is met by a call", "static int Count() { return 1; }", "int f() { return Count(); }",
       {"Count"}},
      {"not by a parameter of its name", "static int Count() { return 1; }", "int f(int Count) { return Count; }",
       {}},
      {"nor by a member of its name", "namespace { int Size() { return 1; } }", "int f(V v) { return v.Size(); }",
       {}},
      {"two external functions of one name would be overloads", "int Shared(int) { return 1; }",
       "int Shared(double) { return 2; }", {"Shared"}},
      {"an identical alias is a harmless redeclaration", "namespace text = platform::text;",
       "namespace text = platform::text; int f() { return text::g(); }", {}},
      {"a different alias is not", "namespace text = platform::text;", "namespace text = other::text;", {"text"}},
      {"a macro reaches the files after it", "#define BIG 1000", "int f() { return BIG; }", {"BIG"}},
      {"a header only one includes brings its locals", "#include \"only_a.h\"",
       "int f() { return HeaderHelper() + ONLY_A; }", {"HeaderHelper", "ONLY_A"}},
      {"a header both include is read once", "#include \"shared.h\"",
       "#include \"shared.h\"\nint f() { return SharedLocal(); }", {}},
      {"different using-directives", "using namespace one;", "using namespace two;", {"using namespace"}},
      {"one using-directive goes after the other file", "using namespace one;", "int f() { return 1; }", {}},
      {"comments and strings are no names", "namespace { int Hidden; }", "// Hidden\nconst char* s = \"Hidden\";",
       {}},
      {"a file-local operator is met by an expression that may call it",
       "namespace { QString operator+(const QString& s, char c) { return s; } }",
       "QString f(QString x) { return x + 'A'; }", {"operator+"}},
      {"a compound operator by its compound use", "static V& operator+=(V& a, int) { return a; }",
       "void f(V v) { v += 1; }", {"operator+="}},
      {"a call operator by any call", "namespace { struct TLess; } namespace { bool operator()(int); }",
       "int f() { return g(); }", {"operator()"}},
      {"a file-local == by the != that is rewritten to it", "namespace { bool operator==(V a, V b) { return true; } }",
       "bool f(V a, V b) { return a != b; }", {"operator=="}},
      {"a file-local <=> by the < that is rewritten to it",
       "namespace { auto operator<=>(V a, V b) { return 0; } }", "bool f(V a, V b) { return a < b; }",
       {"operator<=>"}},
      {"and by a >=", "namespace { auto operator<=>(V a, V b) { return 0; } }",
       "bool f(V a, V b) { return a >= b; }", {"operator<=>"}},
      {"not by an expression with other operators", "namespace { V operator*(V a, V b) { return a; } }",
       "int f(int a) { return a - 1; }", {}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Clashes(c.a, c.b), c.clashes) << c.why;
    // The answer must not depend on which file comes first, even for a macro, which reaches only
    // what follows it.
    EXPECT_EQ(Clashes(c.b, c.a), c.clashes) << c.why << " (the other way)";
  }
}

// A macro invoked at namespace scope declares its body's names there.
TEST_F(BatchPlanTest, AMacroDeclaresWhatItsBodyDeclares) {
  // The macro runs over three lines by backslashes, so its body is found whole only if they are
  // joined. CatalogueKeys then names TOne in one file and TTwo in the other.
  files_["/src/catalogue.h"] = "#define DEFINE_CATALOGUE(Name) \\\n  using CatalogueKeys = Name; \\\n  const char* Text(Name);\n";
  const std::vector<std::string> clashes =
      Clashes("#include \"catalogue.h\"\nDEFINE_CATALOGUE(TOne)", "#include \"catalogue.h\"\nDEFINE_CATALOGUE(TTwo)");
  // The body declares Text as well, so the list may hold more; only the alias is asked for.
  EXPECT_NE(std::find(clashes.begin(), clashes.end(), "CatalogueKeys"), clashes.end());
}

TEST_F(BatchPlanTest, PlanKeepsClashingFilesApartAndTheOrderElsewhere) {
  std::vector<std::string> sources;
  for (int i = 0; i < 6; ++i) {
    const std::string path = "/src/f" + std::to_string(i) + ".cpp";
    // f0, f2 and f4 each define kSection; f1, f3 and f5 nothing of their own.
    files_[path] = i % 2 == 0 ? "namespace { const char* kSection = \"x\"; }" : "int g" + std::to_string(i) + "();";
    sources.push_back(path);
  }
  // Replaces the text the loop gave f5, so that one file carries a directive.
  files_["/src/f5.cpp"] = "using namespace other;";
  const TBatchPlan::TBatches batches = Plan(sources).Plan(4);
  // f0, f2 and f4 clash with each other, so three batches are the fewest possible. ASSERT stops
  // here because batches[0] is read below.
  ASSERT_EQ(batches.size(), 3u);  // no batch file is left empty
  std::vector<std::string> all;
  for (const auto& batch : batches) {
    EXPECT_FALSE(batch.empty());
    EXPECT_LE(std::count_if(batch.begin(), batch.end(),
                            [](const std::string& f) { return f == "/src/f0.cpp" || f == "/src/f2.cpp" || f == "/src/f4.cpp"; }),
              1);
    all.insert(all.end(), batch.begin(), batch.end());
    // A file with a using-directive comes after those without.
    auto directive = std::find(batch.begin(), batch.end(), "/src/f5.cpp");
    if (directive != batch.end()) {
      // Last in its batch, the directive has no file after it to reach.
      EXPECT_EQ(directive + 1, batch.end());
    }
  }
  std::sort(all.begin(), all.end());
  // Sorted and compared whole, the list shows a file that was dropped and one that was placed
  // twice.
  EXPECT_EQ(all, (std::vector<std::string>{"/src/f0.cpp", "/src/f1.cpp", "/src/f2.cpp", "/src/f3.cpp", "/src/f4.cpp",
                                           "/src/f5.cpp"}));
  EXPECT_EQ(batches[0], (std::vector<std::string>{"/src/f0.cpp", "/src/f1.cpp"}));
}

// Files that meet each other, however many, each find a batch: at worst one of their own.
TEST_F(BatchPlanTest, EveryFileIsPlacedWhateverItsNames) {
  std::vector<std::string> sources;
  for (int i = 0; i < 5; ++i) {
    sources.push_back("/src/f" + std::to_string(i) + ".cpp");
    files_[sources.back()] = "namespace { int kOne; }";
  }
  const TBatchPlan::TBatches batches = Plan(sources).Plan(8);
  // Eight are asked for, but five files that all define kOne fill five. The check also keeps
  // sources[i] within range below.
  ASSERT_EQ(batches.size(), 5u);
  for (std::size_t i = 0; i < batches.size(); ++i) EXPECT_EQ(batches[i], std::vector<std::string>{sources[i]});
}

// Planned again after an edit, every batch keeps the files it still may: what moves is the new file, the
// file that now meets a neighbour, and the last batch into a batch left empty.
TEST_F(BatchPlanTest, APlanAgainMovesOnlyWhatMust) {
  const std::vector<std::string> sources = {"/src/a/f0.cpp", "/src/a/f1.cpp", "/src/b/g0.cpp", "/src/b/g1.cpp",
                                            "/src/c/h0.cpp"};
  // Characters 7 and 8 of the path are the file's short name: "/src/a/f0.cpp" gives "int f0();".
  // Each file thus declares a name of its own and none clash.
  for (const std::string& source : sources) files_[source] = "int " + source.substr(7, 2) + "();";
  const TBatchPlan::TBatches before = {{"/src/a/f0.cpp", "/src/a/f1.cpp"}, {"/src/b/g0.cpp", "/src/b/g1.cpp"},
                                       {"/src/c/h0.cpp"}};
  struct TCase {
    const char* why;
    std::vector<std::string> sources;
    std::map<std::string, std::string> edits;
    TBatchPlan::TBatches after;
  };
  // In the third case f0 keeps its place and f1 goes to the batch of h0, which holds one file
  // where the other holds two. In the fourth the first batch loses both its files, so h0 moves up
  // from the third and the g files stay second.
  const TCase cases[] = {
      {"nothing changed", sources, {}, before},
      {"a new file joins a batch of its folder with room",
       {"/src/a/f0.cpp", "/src/a/f1.cpp", "/src/b/g0.cpp", "/src/b/g1.cpp", "/src/b/g2.cpp", "/src/c/h0.cpp"},
       {{"/src/b/g2.cpp", "int g2();"}},
       {{"/src/a/f0.cpp", "/src/a/f1.cpp"}, {"/src/b/g0.cpp", "/src/b/g1.cpp", "/src/b/g2.cpp"}, {"/src/c/h0.cpp"}}},
      {"a file that now meets its neighbour moves to a batch it meets nowhere",
       sources,
       {{"/src/a/f0.cpp", "namespace { int kOne; }"}, {"/src/a/f1.cpp", "namespace { int kOne; }"}},
       {{"/src/a/f0.cpp"}, {"/src/b/g0.cpp", "/src/b/g1.cpp"}, {"/src/c/h0.cpp", "/src/a/f1.cpp"}}},
      {"a batch left empty takes the last batch's files",
       {"/src/b/g0.cpp", "/src/b/g1.cpp", "/src/c/h0.cpp"},
       {},
       {{"/src/c/h0.cpp"}, {"/src/b/g0.cpp", "/src/b/g1.cpp"}}},
  };
  for (const TCase& c : cases) {
    // Undoes the edits of the case before. g2.cpp stays in the map, but later cases do not list it
    // as a source.
    for (const std::string& source : sources) files_[source] = "int " + source.substr(7, 2) + "();";
    for (const auto& [path, text] : c.edits) files_[path] = text;
    // The first Plan is the fixture's and builds the plan; the second is the plan's own and starts
    // from the earlier batches. The order of batches and of the files in them counts in the
    // comparison.
    EXPECT_EQ(Plan(c.sources).Plan(3, before), c.after) << c.why;
  }
}

}  // namespace
