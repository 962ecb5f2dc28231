// The field table on its own: rows that leave out what they do not need, each input's change running its row's
// handler or else the page's common one, and the local defaults beside the fields with their labels and topics.
#include "shell/field_page.h"

#include <cstdint>
#include <memory>

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "shell/document_window.h"
#include "shell/ez_num_ed.h"
#include "tests/support/country_profile.h"

namespace {

struct TRowsRecord {
    double amount = 0;
    std::int32_t year = 0;
    double result = 0;
};
struct TRowsOptions {
    double defaultAmount = 0;
    std::int16_t defaultYear = 0;
};

class FieldTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rows name only what they need: no row here gives a local default it lacks or a handler.
        table.Build({{.name = "oedAmount",
                      .label = "&Amount:",
                      .edit = TFieldEdit::Money(),
                      .member = &TRowsRecord::amount,
                      .localDefault = &TRowsOptions::defaultAmount,
                      .help = 7001},
                     {.name = "oedYear",
                      .label = "&Year (yyyy):",
                      .edit = TFieldEdit::Number(4, 0),
                      .member = &TRowsRecord::year,
                      .localDefault = &TRowsOptions::defaultYear,
                      .help = 7002,
                      .defaultLabel = "Default Year:",
                      .defaultHelp = 0,
                      .fixedWidth = 170,
                      .changed = [this] { ++own; }},
                     {.name = "oedResult",
                      .label = "Result:",
                      .edit = TFieldEdit::Money(),
                      .member = &TRowsRecord::result,
                      .result = true}},
                    new QFormLayout(&page), new QFormLayout(&options), &page, [this] { ++common; });
    }
    TcoNumEdit* edit(const char* name) const { return page.findChild<TcoNumEdit*>(name); }
    TcoNumEdit* defaultEdit(const char* name) const { return options.findChild<TcoNumEdit*>(name); }
    static int topic(const QWidget* w) { return w->property("helpContext").toInt(); }

    QWidget page, options;
    TFieldPage<TRowsRecord, TRowsOptions> table;
    int common = 0, own = 0;
};

TEST_F(FieldTable, AnInputsChangeRunsItsRowsHandlerInPlaceOfThePagesOne)
{
    struct Case {
        const char* name;
        int common, own;  // the counts after the change
    };
    // The year's own handler alone, never the common one too; a result and a local default run neither.
    for (const Case& c : {Case{"oedAmount", 1, 0}, Case{"oedYear", 1, 1}, Case{"oedResult", 1, 1}}) {
        edit(c.name)->SetNumericValue(1999);
        EXPECT_EQ(common, c.common) << c.name;
        EXPECT_EQ(own, c.own) << c.name;
    }
    defaultEdit("oedDefaultYear")->SetNumericValue(2001);
    defaultEdit("oedDefaultAmount")->SetNumericValue(5);
    EXPECT_EQ(common, 1);
    EXPECT_EQ(own, 1);

    // The handler is the row's only: the record still takes the year from the form.
    TRowsRecord r;
    table.FormToRecord(r);
    EXPECT_EQ(r.year, 1999);
    TRowsOptions o;
    table.OptionsFromForm(o);
    EXPECT_EQ(o.defaultYear, 2001);
}

TEST_F(FieldTable, ARowsWidthAndItsLocalDefaultsLabelAndTopic)
{
    EXPECT_EQ(edit("oedYear")->minimumWidth(), 170);
    EXPECT_EQ(edit("oedYear")->maximumWidth(), 170);
    EXPECT_EQ(edit("oedAmount")->maximumWidth(), QWIDGETSIZE_MAX);  // the form's

    struct Case {
        const char* control;
        const char* label;
        QString text;
        int topic;
    };
    // The year's default has a label of its own and no topic; the amount's takes the field's.
    for (const Case& c : {Case{"oedDefaultAmount", "lDefaultAmount", "&Amount:", 7001},
                          Case{"oedDefaultYear", "lDefaultYear", "Default Year:", 0}}) {
        TcoNumEdit* d = defaultEdit(c.control);
        ASSERT_NE(d, nullptr) << c.control;
        EXPECT_EQ(topic(d), c.topic) << c.control;
        auto* l = options.findChild<QLabel*>(c.label);
        ASSERT_NE(l, nullptr) << c.label;
        EXPECT_EQ(l->text(), c.text);
        EXPECT_EQ(l->buddy(), d);
    }
    EXPECT_EQ(topic(edit("oedYear")), 7002);
    // Only the rows that name a local default have one.
    EXPECT_EQ(options.findChildren<TcoNumEdit*>().size(), 2);
}

struct TFlagRecord {
    std::int32_t taxed = 0;
};

// A yes/no field holds a record's flag as Y or N: a typed letter (either case) replaces the other, nothing else
// is typed, and an emptied field reads as No.
TEST(YesNoField, CarriesTheFlagAndTakesOnlyYOrN)
{
    QWidget page;
    TFieldPage<TFlagRecord, TRowsOptions> table;
    int changes = 0;
    table.Build({{.name = "oedTaxed", .label = "&Taxed? (Y/N):", .edit = TFieldEdit::YesNo(), .member = &TFlagRecord::taxed}},
                new QFormLayout(&page), nullptr, &page, [&changes] { ++changes; });
    auto* e = page.findChild<QLineEdit*>("oedTaxed");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(page.findChild<QLabel*>("lTaxed")->buddy(), e);

    struct Case {
        std::int32_t shown;
        const char* keys;  // typed one by one after the record is shown
        QString text;
        std::int32_t read;
    };
    for (const Case& c : {Case{1, "", "Y", 1}, Case{0, "", "N", 0}, Case{0, "y", "Y", 1}, Case{1, "n", "N", 0},
                          Case{1, "x7", "Y", 1}, Case{0, "Yq", "Y", 1}}) {
        table.RecordToForm(TFlagRecord{c.shown});
        for (const char* k = c.keys; *k; ++k)
            QTest::keyClick(e, *k);
        EXPECT_EQ(e->text(), c.text) << c.keys;
        TFlagRecord r{-1};
        table.FormToRecord(r);
        EXPECT_EQ(r.taxed, c.read) << c.keys;
    }
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), QStringLiteral("Y"));
    e->clear();
    TFlagRecord r{-1};
    table.FormToRecord(r);
    EXPECT_EQ(r.taxed, 0);
    EXPECT_GT(changes, 0);
}

// A field made without asking for it is in the country's format: money with the sign in the country's place
// (never "€10.000,00" beside a neighbour's "10.000,00 €"), a date in the country's order; each figure keeps its
// own whole digits and decimals, a plain number its own look (a year shows no group mark).
TEST(CountryFormat, IsEveryFieldKindsDefault)
{
    const CountryProfile germany(kDecimalCommaLocale);
    if (!germany.available())
        GTEST_SKIP() << kDecimalCommaLocale << " is not installed";
    struct Case {
        QWidget* control;
        long double value;
        QString shown;
        int digits, decimals;
    } cases[] = {
        {FieldControl("oedPrice", TFieldEdit::Money(9, 8)), 68.375L, QStringLiteral("68,37500000 €"), 9, 8},
        {DocumentNumEdit("oedAmount", 9, 2, true), 10000, QStringLiteral("10.000,00 €"), 9, 2},
        {FieldControl("oedPercent", TFieldEdit::Percent(3, 4)), 100, QStringLiteral("100,0000%"), 3, 4},
        {FieldControl("oedYear", TFieldEdit::Number(4, 0)), 2026, QStringLiteral("2026"), 4, 0},
        {FieldControl("oedCount", TFieldEdit::Number(4, 0).InCountryFormat()), 1234, QStringLiteral("1.234"), 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        auto* e = static_cast<TcoNumEdit*>(c.control);
        e->SetNumericValue(c.value);
        EXPECT_EQ(e->DisplayedText(), c.shown);
        EXPECT_EQ(e->EditFormat().Digits(), c.digits);
        EXPECT_EQ(e->EditFormat().Decimals(), c.decimals);
        delete c.control;
    }
    const std::unique_ptr<QWidget> date(FieldControl("oedDate", TFieldEdit::Date()));
    EXPECT_EQ(static_cast<QDateEdit*>(date.get())->displayFormat(), QStringLiteral("dd.MM.yyyy"));
}

}  // namespace
