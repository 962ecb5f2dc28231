// What the cash-flow window tests share: the window opened offscreen with the build's report templates
// beside the program, its menu items and grid cells by name, and the 8 % loan or a savings plan typed in.
#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include "cashflow/qledger_calc.h"
#include "cashflow/qledger_calc_support.h"
#include "cashflow/wizard_calc.h"
#include "core/masks_unit.h"
#include "platform/files.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/string_grid.h"
#include "shell/ez_num_ed.h"
#include "tests/calculators/window_fixture.h"
#include "tests/support/format_settings.h"

namespace qledger_test {

// While it lives, whatever window a key or command opens (a line's dialog, a popup, a question) is closed
// again at once: random input never waits on a modal window.
class ModalCloser {
public:
    ModalCloser()
    {
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        timer_.start(5);
    }

private:
    QTimer timer_;
};

using namespace qledger_ui;
namespace fs = std::filesystem;

// A country's way of writing numbers and dates, and the texts a user there types for the same inputs.
struct FormatProfile {
    const char* name;
    platform::text::FormatSettings settings;
    const char *loanDate, *paymentDate, *loanAmount;  // 1 Jan 2026, 1 Feb 2026, 10,000.00
    const char* rateKeys;                              // 7.25
    const char* cLocale;  // the C library's locale of the same writing, which the number edits read
    // What one number of the profile's writing looks like: "7.25" in the United States, "7,25" here.
    QString written(const char* usText) const
    {
        QString t = QString::fromLatin1(usText);
        if (settings.decimalSeparator == ".")
            return t;
        t.replace(',', QChar(0x1));
        t.replace('.', QString::fromStdString(settings.decimalSeparator));
        t.replace(QChar(0x1), QString::fromStdString(settings.thousandSeparator));
        return t;
    }
};
inline const FormatProfile kFormatProfiles[] = {
    {"United States", platform::text::unitedStates(), "01/01/2026", "02/01/2026", "10,000.00", "7.25", "C"},
    {"decimal comma", platform::text::decimalComma(), "01.01.2026", "01.02.2026", "10.000,00", "7,25", "de_DE.UTF-8"},
};

// While it lives, the session formats numbers, the number edits type them and the windows' masks write
// dates as the profile does.
class FormatProfileGuard {
public:
    explicit FormatProfileGuard(const FormatProfile& profile)
        : settings_(profile.settings), numeric_(std::setlocale(LC_NUMERIC, nullptr))
    {
        EXPECT_NE(std::setlocale(LC_NUMERIC, profile.cLocale), nullptr)
            << profile.cLocale << " is not installed (build.sh generates it)";
        InstallMasks(std::make_unique<TMasks>(static_cast<uint16_t>(profile.settings.countryCode),
                                              profile.settings.shortDateFormat));
    }
    ~FormatProfileGuard()
    {
        InstallMasks(std::make_unique<TMasks>(TMasks::UnitedStates, "M/d/yyyy"));
        std::setlocale(LC_NUMERIC, numeric_.c_str());
    }
    FormatProfileGuard(const FormatProfileGuard&) = delete;
    FormatProfileGuard& operator=(const FormatProfileGuard&) = delete;

private:
    FormatSettingsGuard settings_;
    std::string numeric_;
};

// 10,000 deposited on 1 Jan 2026 and 36 monthly withdrawals from 1 Feb, their amount Unknown, typed into the
// grid of either window (the wizard on its investment side and last step); the rate is left to the caller.
inline void TypeSavingsPlan(TQLedgerFront* w)
{
    w->EnterCell(1, colEvent, "Deposit");
    w->EnterCell(1, colDate, "01/01/2026");
    w->EnterCell(1, colAmount, "10,000.00");
    w->Grid()->setCurrentCell(2, colEvent);
    w->EnterCell(2, colEvent, "Withdrawal");
    w->EnterCell(2, colDate, "02/01/2026");
    w->EnterCell(2, colAmount, "Unknown");
    w->EnterCell(2, colPeriods, "36");
}

class QLedgerWindowTest : public CalculatorWindowTest {
protected:
    QLedgerWindowTest() : CalculatorWindowTest("tallyra_qledger_ui_") {}
    void SetUp() override
    {
        linkShippedReports();
        // Help pages from the source tree, set before anything asks for help.
        setenv("TALLYRA_RESOURCE_DIR", TALLYRA_TEST_DATA "/../../resources", 1);
        CalculatorWindowTest::SetUp();
        savedDocuments_ = DocumentsFolder;
        DocumentsFolder = folder / "Data";
    }
    void TearDown() override
    {
        TcalcQLedger::setDialogAnswer(nullptr);
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        DocumentsFolder = savedDocuments_;
        CalculatorWindowTest::TearDown();
    }
    fs::path savedDocuments_;
    TcalcQLedger* open(int instance = 1)
    {
        auto* w = openWindow<TcalcQLedger>(instance, false);
        w->findChild<QAction*>("mniLoadLast")->setChecked(false);
        return w;
    }
    // The classic window, or the wizard on its last step, where the grid and its commands are (what it
    // says of its report templates is left out of messages).
    TQLedgerFront* openLayout(bool wizard)
    {
        if (!wizard)
            return open();
        auto* w = openWindow<TcalcWizard>(1, false);
        w->findChild<QAction*>("mniLoadLast")->setChecked(false);
        QApplication::processEvents();
        messages.clear();
        w->GoToStep(TcalcWizard::stMore);
        return w;
    }
    // Runs body(profile, wizard, window) on a fresh window of either layout, shown and active, under each
    // format profile; the window goes after the body, also when an assertion left it early.
    template <typename Body>
    void inEachProfileAndLayout(Body body)
    {
        for (const FormatProfile& p : kFormatProfiles) {
            for (bool wizard : {false, true}) {
                SCOPED_TRACE(std::string(p.name) + (wizard ? ", wizard" : ", classic"));
                FormatProfileGuard guard(p);
                TQLedgerFront* w = openLayout(wizard);
                w->show();
                QApplication::setActiveWindow(w);
                body(p, wizard, w);
                delete w;
            }
        }
    }
    // The 8 % loan repaid by `count` monthly payments, calculated and written to file by a window of its own.
    void writeCalculatedLoan(const fs::path& file, const char* count = "36")
    {
        TcalcQLedger* w = open();
        typeEightPercentLoan(w, "313.36", "8");
        w->EnterCell(2, colPeriods, count);
        trigger(w, "mniCalc");
        w->WriteScheduleFile(file.string(), 1);
        delete w;
    }
    static void trigger(QWidget* w, const char* name) { w->findChild<QAction*>(name)->trigger(); }
    static QString shown(TQLedgerFront* w, int r, int c, int role = Qt::DisplayRole)
    {
        auto* grid = w->Grid();
        return grid->model()->index(r - grid->fixedRows(), c).data(role).toString();
    }
    // The rate box of either window (the wizard's is step 5's).
    static TcoNumEdit* rateBox(TQLedgerFront* w)
    {
        auto* rate = w->findChild<TcoNumEdit*>("edtNominalRate");
        return rate ? rate : w->findChild<TcoNumEdit*>("edtNominalRate2");
    }
    static void typeRate(TQLedgerFront* w, const char* keys)
    {
        auto* rate = rateBox(w);
        rate->setFocus();
        QTest::keyClicks(rate, keys);
    }
    // Loan 10,000 on 1 Jan 2026 and `count` monthly payments of `payment` from 1 Feb, as the profile writes them.
    static void typeProfileLoan(TQLedgerFront* w, const FormatProfile& p, const char* payment, const char* count)
    {
        w->EnterCell(1, colDate, p.loanDate);
        w->EnterCell(1, colAmount, p.loanAmount);
        w->Grid()->setCurrentCell(2, colEvent);
        w->EnterCell(2, colEvent, "Payment");
        w->EnterCell(2, colDate, p.paymentDate);
        w->EnterCell(2, colAmount, payment);
        w->EnterCell(2, colPeriods, count);
    }
    // Loan 10,000 on 1 Jan 2026 and 36 monthly payments from 1 Feb at the rate typed.
    static void typeEightPercentLoan(TQLedgerFront* w, const char* payment, const char* rate)
    {
        w->EnterCell(1, colDate, "01/01/2026");
        w->EnterCell(1, colAmount, "10,000.00");
        w->Grid()->setCurrentCell(2, colEvent);  // the first empty row makes a line
        w->EnterCell(2, colEvent, "Payment");
        w->EnterCell(2, colDate, "02/01/2026");
        w->EnterCell(2, colAmount, payment);
        w->EnterCell(2, colPeriods, "36");
        typeRate(w, rate);
    }
};

}  // namespace qledger_test
