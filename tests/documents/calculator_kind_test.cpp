/*
 * Checks which calculator number a file name selects through its extension, with 0 for none. The
 * first test goes through TTlyraFileReadWrite and the others through the free function, so both
 * ways in are covered.
 */
#include <gtest/gtest.h>

#include "documents/calculator_kind.h"
#include "documents/tlyra_xml_classes.h"

namespace {

struct KindCase {
    const char* name;
    int kind;
};

TEST(CalculatorKind, EveryDocumentExtensionOpensItsCalculator)
{
    // Two extensions, qj1 and tv5, share number 20.
    const KindCase cases[] = {
        {"a.dec", 1},  {"a.mac", 2},  {"a.sld", 3},  {"a.sum", 4},  {"a.irr", 5},  {"a.npv", 6},
        {"a.bdg", 7},  {"a.nwt", 8},  {"a.pwr", 9},  {"a.aop", 10}, {"a.eop", 11}, {"a.fvm", 12},
        {"a.lmx", 13}, {"a.amx", 14}, {"a.amo", 15}, {"a.aty", 16}, {"a.fv", 17},  {"a.pvs", 18},
        {"a.rnt", 19}, {"a.qj1", 20}, {"a.tv5", 20}, {"a.brk", 21}, {"a.glp", 22}, {"a.dr", 23},
        {"a.lca", 24}, {"a.lb", 25},  {"a.ref", 26}, {"a.bam", 27}, {"a.bwc", 28},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TTlyraFileReadWrite::CalculatorKindFromExtension(c.name), c.kind) << c.name;
}

// Case does not matter, and the text after the last dot decides, so a.b.fvm gives 12. A dot before
// the last slash or backslash belongs to a folder and gives 0.
TEST(CalculatorKind, CaseFoldersAndLastDotDecide)
{
    const KindCase cases[] = {
        {"Schedule.qj1", 20},
        {"old.TV5", 20},
        {"loan.LMX", 13},
        {"LOAN.lmx", 13},
        {"C:\\Data\\Loan.lmx", 13},
        {"/home/me/plans/retire.Glp", 22},
        {"a.b.fvm", 12},
        {"file.bam", 27},
        // A dot in a folder name is no extension.
        {"C:\\my.lmx\\file", 0},
        {"/tmp/my.lmx/file", 0},
        {"D:.lmx\\x", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalculatorKindFromExtension(c.name), c.kind) << c.name;
}

TEST(CalculatorKind, UnknownPartialAndPromptExtensionsSelectNothing)
{
    // The extension must match whole: lmx2, lm and lmx with a trailing space all give 0, as does
    // lmx without a dot.
    for (const char* name : {"x.txt", "noextension", "", ".", "a.", "lmx", "loan.lmx2", "loan.lm", "notes.bdp",
                             "worth.nwp", "a.lmx ", "a.\xc3\xa9mx"})
        EXPECT_EQ(CalculatorKindFromExtension(name), 0) << name;
}

}  // namespace
