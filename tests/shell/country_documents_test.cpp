// Every registered window's document, written in a decimal-comma country (the formatter and the whole C
// library in de_DE), is read in the United States with the figures it was written with, and the other way
// round. The rows are the registry's: a kind added later is checked without a line here.
//
// And the number edits type with the formatter's separators, never the C library's.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QPointer>
#include <QPushButton>

#include "shell/ez_num_ed.h"
#include "tests/shell/registered_windows.h"
#include "tests/support/country_profile.h"
#include "tests/support/format_settings.h"

namespace country_documents {

std::vector<std::string> ClassesWithDocuments()
{
    std::vector<std::string> classes;
    for (const TCalculatorEntry& e : CalculatorEntries())
        if (e.extension && *e.extension && !e.ownLifeCycle)
            classes.emplace_back(e.className);
    return classes;
}

class CountryDocuments : public RegisteredWindowTest, public ::testing::WithParamInterface<std::string> {
protected:
    CountryDocuments() : RegisteredWindowTest("tallyra-country-documents-") {}
    void SetUp() override
    {
        if (!CountryProfile(kDecimalCommaLocale).available())
            GTEST_SKIP() << kDecimalCommaLocale << " is not installed (build.sh generates it)";
        SetUpWindows(GetParam());
    }

    // The document a window of the class writes under the profile from its start inputs, calculated, or
    // from the file given; empty when it writes none.
    std::string written(const char* locale, const std::string& name, const std::optional<std::filesystem::path>& from = {})
    {
        CountryProfile profile(locale);
        QPointer<TCalculatorWindow> w = open();
        w->show();
        QApplication::processEvents();
        if (from) {
            EXPECT_TRUE(DocumentCommandsOf(w).OpenFile(QString::fromStdString(from->string()))) << from->string();
            QApplication::processEvents();
        }
        // A calculation first, where the window has one: some documents hold only calculated schedules.
        if (auto* calc = w->findChild<QPushButton*>("btnCalc"))
            calc->click();
        const std::filesystem::path file = folder / "Data" / name;
        dialogAnswer = QString::fromStdString(file.string());
        DocumentCommandsOf(w).SaveAs();
        QApplication::processEvents();
        deleteCalculatorWindows();
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

// The figures of a document written in the one country are those the other reads: opened there and saved
// again, it is the document that country writes itself. (A few texts the documents keep as the user reads
// them, such as a weekday's name or a total's money text, are the country's own.)
TEST_P(CountryDocuments, ADocumentWrittenInOneCountryHoldsTheFiguresTheOtherReads)
{
    // The kind's sample document where there is one (figures with fractions), else the start inputs.
    const std::string extension = CalculatorEntries()[static_cast<std::size_t>(entry_)].extension;
    std::optional<std::filesystem::path> sample = std::filesystem::path(TALLYRA_TEST_DATA) / "documents" / ("sample." + extension);
    if (!std::filesystem::exists(*sample))
        sample.reset();
    const std::string us = written("C", "us.doc", sample);
    if (us.empty())
        GTEST_SKIP() << "no document from the start inputs: the window's own tests";
    const std::string comma = written(kDecimalCommaLocale, "comma.doc", sample);
    EXPECT_EQ(written("C", "us-again.doc", folder / "Data" / "comma.doc"), us);
    EXPECT_EQ(written(kDecimalCommaLocale, "comma-again.doc", folder / "Data" / "us.doc"), comma);
}

INSTANTIATE_TEST_SUITE_P(Windows, CountryDocuments, ::testing::ValuesIn(ClassesWithDocuments()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The number edits' separators and currency sign are the formatter's: pinned to the United States forms,
// an edit types "." in a process whose C library is German, and ","  once the formatter is Germany's.
TEST(NumberEditSeparators, AreTheFormattersWhateverTheCLibrary)
{
    if (!CountryProfile(kDecimalCommaLocale).available())
        GTEST_SKIP() << kDecimalCommaLocale << " is not installed (build.sh generates it)";
    {
        CountryProfile germany(kDecimalCommaLocale);
        FormatSettingsGuard us(platform::text::unitedStates());
        EXPECT_EQ(NumEdDecimalSeparator(), QChar('.'));
        EXPECT_EQ(NumEdThousandSeparator(), QChar(','));
        EXPECT_EQ(NumEdCurrencySymbol(), QStringLiteral("$"));
    }
    FormatSettingsGuard germany(*platform::text::fromLocaleName(kDecimalCommaLocale));
    EXPECT_EQ(NumEdDecimalSeparator(), QChar(','));
    EXPECT_EQ(NumEdThousandSeparator(), QChar('.'));
    EXPECT_EQ(NumEdCurrencySymbol(), QStringLiteral("\u20AC"));
}

}  // namespace country_documents
