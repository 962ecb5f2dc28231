#include <set>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "calculators/registry.h"
#include "documents/calculator_rows.h"
#include "documents/calculator_kind.h"
#include "shell/calculator_registry.h"

namespace {

// A class name mistyped in the factory list leaves its row without a window, which the main window would
// only tell when the item is clicked.
TEST(CalculatorRegistry, EveryRowGetsItsWindow)
{
    RegisterCalculators();
    for (const TCalculatorEntry& e : CalculatorEntries())
        EXPECT_NE(e.factory, nullptr) << e.className;
}

// A new row copied from a sibling keeps the sibling's kind number or extension unless it is told: each
// number and extension is one row's.
TEST(CalculatorRegistry, RowsNameTheirClassKindAndExtensionOnce)
{
    std::set<std::string> classes, extensions;
    std::set<int> kinds;
    for (const TCalculatorRow& row : CalculatorRows()) {
        EXPECT_TRUE(classes.insert(row.className).second) << row.className;
        EXPECT_EQ(row.documentKind != 0, row.extension != nullptr) << row.className;
        if (row.documentKind == 0)
            continue;
        EXPECT_TRUE(kinds.insert(row.documentKind).second) << row.className;
        // Documents store the number: the one a calculator no longer opened keeps it too.
        EXPECT_NE(row.documentKind, CalculatorKindFromExtension("a.bam")) << row.className;
        for (const char* ext : {row.extension, row.otherExtension})
            if (ext) {
                EXPECT_TRUE(extensions.insert(ext).second) << row.className << " " << ext;
                EXPECT_EQ(CalculatorKindFromExtension(std::string("a.") + ext), row.documentKind) << ext;
                EXPECT_EQ(CalculatorForKind(row.documentKind), CalculatorByClass(QString::fromLatin1(row.className)));
            }
    }
}

// A buffer takes its section and extension from the row of the class it names: a class without a row, or one
// without documents, is told at once rather than handing the buffer a null.
TEST(CalculatorRegistry, ABufferGetsItsRowsSectionAndExtensionOrIsToldItHasNone)
{
    EXPECT_STREQ(RowSection("TcalcSLDep"), "StraintLine");
    EXPECT_STREQ(RowExtension("TcalcSLDep"), "sld");
    EXPECT_THROW(RowExtension("TcalcInterest"), std::logic_error);  // a row without documents
    EXPECT_THROW(RowExtension("TcalcNoSuchWindow"), std::logic_error);
    EXPECT_THROW(RowSection("TcalcNoSuchWindow"), std::logic_error);
}

}  // namespace
