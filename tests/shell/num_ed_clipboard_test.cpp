// Copy and paste of a number field under a United States and a decimal-comma profile: a figure pasted as
// the user's country writes it (grouped or not, with the currency sign a field shows) is that figure, one
// written otherwise is refused with a beep and the field keeps its value, and Ctrl+C writes the field as the
// user reads it, so that pasting it back gives the same figure.
#include <optional>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "shell/ez_num_ed.h"
#include "tests/support/country_profile.h"

namespace {

struct Paste {
    const char* text;
    std::optional<long double> value;  // empty: refused, the field keeps what it held
};

struct Profile {
    const char* locale;
    std::vector<Paste> pastes;
    long double copied;
    const char* copy;  // what Ctrl+C of the figure puts on the clipboard
};

class NumEdClipboard : public ::testing::TestWithParam<Profile> {
protected:
    void SetUp() override
    {
        profile_.emplace(GetParam().locale);
        if (!profile_->available())
            GTEST_SKIP() << GetParam().locale << " is not installed";
        form_ = new QWidget;
        auto* layout = new QVBoxLayout(form_);
        edit_ = new TcoNumEdit(form_);
        edit_->setObjectName("oedAmount");
        layout->addWidget(edit_);
        form_->show();
        QApplication::setActiveWindow(form_);
        edit_->setFocus();
    }
    void TearDown() override
    {
        delete form_;
        profile_.reset();
    }
    void paste(const QString& text)
    {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
    }

    std::optional<CountryProfile> profile_;
    QWidget* form_ = nullptr;
    TcoNumEdit* edit_ = nullptr;
};

TEST_P(NumEdClipboard, APastedFigureIsTheFigureTheCountryWrites)
{
    for (const Paste& p : GetParam().pastes) {
        SCOPED_TRACE(p.text);
        edit_->SetNumericValue(5);
        paste(QString::fromUtf8(p.text));
        EXPECT_NEAR(static_cast<double>(edit_->NumericValue()), static_cast<double>(p.value.value_or(5)), 1e-9);
    }
}

TEST_P(NumEdClipboard, CopyWritesTheFieldAsTheUserReadsItAndPastesBackTheSame)
{
    edit_->SetNumericValue(GetParam().copied);
    QTest::keyClick(edit_, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), GetParam().copy);
    edit_->SetNumericValue(5);
    QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit_->NumericValue(), GetParam().copied);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, NumEdClipboard,
    ::testing::Values(
        Profile{"C",
                {{"1,100.00", 1100}, {"1,100", 1100}, {"1.1", 1.1L}, {"1100", 1100}, {"$1,234.50", 1234.5L},
                 {"($12.50)", -12.5L}, {"7,25", {}}, {"1-2", {}}, {"1.100,00", {}}, {"not a number", {}}, {"", {}}},
                1100.5L, "1100.5"},
        Profile{kDecimalCommaLocale,
                {{"1.100", 1100}, {"1.100,00", 1100}, {"1,10", 1.1L}, {"1100", 1100}, {"1.234,50 \u20AC", 1234.5L},
                 {"-12,50 \u20AC", -12.5L}, {"7.25", {}}, {"1.1", {}}, {"1,100.00", {}}, {"1-2", {}}},
                1100.5L, "1100,5"}),
    [](const ::testing::TestParamInfo<Profile>& info) {
        return std::string(info.param.locale) == "C" ? "UnitedStates" : "DecimalComma";
    });

}  // namespace
