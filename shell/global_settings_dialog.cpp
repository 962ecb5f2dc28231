/*
 * Edits the application's stored default values in a three-page dialog driven by one table of
 * fields. The constructor makes one input per table row and keeps its pointer in that row; the
 * row's kind then decides which widget, which member (index, text or number) and which AppInfo
 * call are used. Values pass from AppInfo into the rows, from the rows into the widgets, and on OK
 * back the same way. The rows are a working copy, so Defaults and the folder button change nothing
 * stored until OK, and Cancel drops everything.
 */
#include "shell/global_settings_dialog.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/common_types.h"
#include "platform/intl.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/app_info_xml.h"
#include "shell/ez_num_ed.h"

using platform::ui::q;

namespace {

using Kind = TfrmGlobalSettings::Kind;
using Field = TfrmGlobalSettings::Field;

// Translates each item when called, so the lists take the language in force when the dialog is
// created. The callers wrap the literals in N_ to mark them for extraction, as _ here sees only a
// variable.
std::vector<std::string> texts(std::initializer_list<const char*> items)
{
    std::vector<std::string> out;
    for (const char* item : items)
        out.emplace_back(_(item));
    return out;
}

// The two numbers after the choices are the default and the zero-based page; texts add a length
// limit. UseforStartingDateText, for instance, ends in 2, 1: its default is the third choice,
// "First this month", and it stands on the tab titled Page 2. Row order within a page is the order
// on screen. Labels stay untranslated here and are translated when the constructor makes them.
std::vector<Field> makeFields()
{
    const auto noYes = texts({N_("False"), N_("True")});
    return {
        {"RateText", N_("Annual &Rate?:"), Kind::Rate, {}, 0, 0},
        {"AmortPointsAreText", N_("Points Are?:"), Kind::List,
         texts({N_("With Origination"), N_("With First"), N_("Amortized")}), 1, 0},
        {"CmpPYRText", N_("Compounding Perio&d?:"), Kind::List, CompoundFrequencyNames, 6, 0},
        {"AmortMthdText", N_("Amorti&zing Method?:"), Kind::List, AmortizationMethodNames, 0, 0},
        {"YearLengthText", N_("Days In Year?:"), Kind::List, {"360", "364", "365"}, 0, 0},
        {"ApplyUS", N_("Apply US Rule?:"), Kind::List, noYes, 0, 0},
        {"DataPath", N_("Default Data File Path?:"), Kind::Text, {}, 0, 0, 255},
        {"Preparer", N_("Prepared By:"), Kind::Text, {}, 0, 0, 40},
        {"PYRText", N_("Payme&nt Period?:"), Kind::List, PaymentFrequencyNames, 5, 0},

        {"AmortAccelMthdText", N_("Loan Acceleration Method?:"), Kind::List,
         texts({N_("No Acceleration"), N_("Half Monthly"), N_("Prepaid Principal")}), 0, 1},
        {"AccelPctText", N_("Acceleration Percen&tage?:"), Kind::Whole, {}, 0, 1},
        {"PIPUText", N_("P&rice is Per # of Units?:"), Kind::Units, {}, 0, 1},
        {"UseforStartingDateText", N_("Use for &Starting Date?:"), Kind::List,
         texts({N_("Today"), N_("Last entered date"), N_("First this month"), N_("First next month")}), 2, 1},
        {"TwiceMonthlyText", N_("&Twice monthly payment days?:"), Kind::List, TwiceMonthlyDayNames, 0, 1},
        {"AmortLongInterestPmtMthdText", N_("Odd Days Interest Paid When?:"), Kind::List,
         texts({N_("None"), N_("With Origination"), N_("With First"), N_("Amortized")}), 3, 1},
        {"AmortLongInterestCalcMthdText", N_("Odd Days Interest Calculation?:"), Kind::List, OddDaysInterestNames,
         2, 1},
        {"AmortShortInterestPmtMthdText", N_("Short Period Interest Paid How?:"), Kind::List,
         texts({N_("No Reduction"), N_("Reduce First"), N_("Reduce All")}), 2, 1},
        {"AmortShortInterestCalcMthdText", N_("Short Period Interest Calculation?:"), Kind::List,
         texts({N_("Prorated"), N_("Simple 360"), N_("Simple 365")}), 2, 1},
        {"PmtMthdText", N_("Payment &Method?:"), Kind::List, texts({N_("Arrears"), N_("Advance")}), 0, 1},

        {"MACRSBusinessUsePctText", N_("Bus&iness Use?:"), Kind::Whole, {}, 0, 2},
        {"MACRSDeprecionMthdText", N_("&Depreciation Method?:"), Kind::List,
         texts({N_("150% DB"), N_("200% DB"), N_("Straight Line")}), 1, 2},
        {"MACRSIRSConventionText", N_("IRS Con&vention?:"), Kind::List,
         texts({N_("Half Year"), N_("Mid Quarter"), N_("Mid Month")}), 0, 2},
        {"PVText", N_("&Amount of Loan?:"), Kind::Amount, {}, 0, 2},
        {"TaxEffectText", N_("Tax Effect?:"), Kind::List,
         texts({N_("All Advantages"), N_("Not Considered"), N_("No Depreciation")}), 0, 2},
        {"FIRText", N_("First &Interest Rate?:"), Kind::Rate, {}, 0, 2},
        {"SIRText", N_("&Second Interest Rate?:"), Kind::Rate, {}, 0, 2},
        {"DeductText", N_("I&nterest && Points are?:"), Kind::List, texts({N_("Deductible"), N_("Not Deductible")}),
         0, 2},
        {"DiscRateText", N_("&Discount Rate?:"), Kind::Rate, {}, 0, 2},
        {"PPText", N_("Purcha&se Price?:"), Kind::Amount, {}, 0, 2},
        {"MarginalTaxRateText", N_("Mar&ginal Tax Rate?:"), Kind::Rate, {}, 0, 2},
        {"InflationRateText", N_("&Inflation Rate?: "), Kind::Rate, {}, 0, 2},
    };
}

// The order OK stores the values in.
constexpr const char* kStoreOrder[] = {
    "RateText", "AmortPointsAreText", "PYRText", "CmpPYRText", "PmtMthdText", "AmortMthdText",
    "AmortLongInterestPmtMthdText", "AmortLongInterestCalcMthdText", "AmortShortInterestPmtMthdText",
    "AmortShortInterestCalcMthdText", "MACRSDeprecionMthdText", "MACRSBusinessUsePctText", "MACRSIRSConventionText",
    "PVText", "TaxEffectText", "SIRText", "FIRText", "DataPath", "YearLengthText", "AmortAccelMthdText", "ApplyUS",
    "AccelPctText", "PPText", "PIPUText", "MarginalTaxRateText", "InflationRateText", "UseforStartingDateText",
    "DeductText", "DiscRateText", "Preparer", "TwiceMonthlyText"};

// Sets the same digits and decimals on the edit and the display format, so a number keeps its
// precision whether it is being typed or only shown. The casts give the two pointers one type for
// the loop's list.
TcoNumEdit* makeNumber(Kind kind, QWidget* parent)
{
    auto* edit = new TcoNumEdit(parent);
    for (TEzEditFormat* f : {static_cast<TEzEditFormat*>(&edit->EditFormat()),
                             static_cast<TEzEditFormat*>(&edit->DisplayFormat())}) {
        switch (kind) {
        case Kind::Rate: f->SetDigits(2); f->SetDecimals(4); break;
        case Kind::Whole: f->SetDigits(3); f->SetDecimals(0); break;
        case Kind::Units: f->SetDigits(6); f->SetDecimals(0); break;
        // Reached by Kind::Amount alone, as List and Text rows never come here. A new numeric kind
        // would silently get this format, too.
        default: f->SetDigits(11); f->SetDecimals(2); f->SetUseThousandSeparator(true); f->SetLeftInfo("\\c"); break;
        }
    }
    return edit;
}

}  // namespace

// fields_ must be filled before the body runs, since the loop below writes each widget's pointer
// into its row.
TfrmGlobalSettings::TfrmGlobalSettings(QWidget* parent) : QDialog(parent), fields_(makeFields())
{
    setObjectName(QStringLiteral("frmGlobalSettings"));
    setWindowTitle(q(_("Global Settings")));
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    QFormLayout* forms[3] = {};
    for (int p = 0; p < 3; ++p) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheet%1").arg(p + 1));
        auto* box = new QGroupBox(q(_("Global Default Values")), page);
        box->setObjectName(QStringLiteral("GroupBox%1").arg(p + 1));
        forms[p] = new QFormLayout(box);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(box);
        pageLayout->addStretch();
        pages->addTab(page, q(_("Page %1")).arg(p + 1));
    }
    // Creates the widgets kind by kind. f.input is the widget that holds the value, while field is
    // what goes into the form; they differ only for DataPath.
    for (Field& f : fields_) {
        QWidget* field = nullptr;
        const QString name = QString::fromLatin1(f.key);
        if (f.kind == Kind::List) {
            auto* list = new QComboBox;
            for (const auto& c : f.choices)
                list->addItem(q(c));
            // Lets the popup show all choices without scrolling.
            list->setMaxVisibleItems(list->count());
            list->setObjectName(QStringLiteral("cbx") + name);
            f.input = field = list;
        } else if (f.kind == Kind::Text) {
            auto* text = new QLineEdit;
            text->setMaxLength(f.maxLength);
            // The prefix plus the key makes the name; btnDataFileBrowseClick() finds its edit as
            // edtDataPath, so the two must change together.
            text->setObjectName(QStringLiteral("edt") + name);
            f.input = field = text;
            if (f.key == std::string("DataPath")) {
                auto* row = new QWidget;
                auto* h = new QHBoxLayout(row);
                h->setContentsMargins(0, 0, 0, 0);
                text->setMinimumWidth(260);
                h->addWidget(text);
                auto* browse = new QToolButton;
                browse->setObjectName(QStringLiteral("btnDataFileBrowse"));
                browse->setText(QStringLiteral("..."));
                connect(browse, &QToolButton::clicked, this, [this] { btnDataFileBrowseClick(); });
                h->addWidget(browse);
                // The form gets the edit and its button as one row, but f.input stays the edit,
                // which showCopy() and readInputs() cast to QLineEdit.
                field = row;
            }
        } else {
            auto* number = makeNumber(f.kind, nullptr);
            number->setObjectName(QStringLiteral("ne") + name);
            f.input = field = number;
        }
        auto* label = new QLabel(q(_(f.label)));
        label->setObjectName(QStringLiteral("lbl") + name);
        // The buddy makes the label's & shortcut move the focus to the input itself, even where
        // the form holds a wrapping row.
        label->setBuddy(f.input);
        // The page indexes forms directly, so it must be 0, 1 or 2.
        forms[f.page]->addRow(label, field);
    }

    btnPublisher_ = new QPushButton(q(_("Defaults")), this);
    btnPublisher_->setObjectName(QStringLiteral("btnPublisher"));
    auto* btnClose = new QPushButton(q(_("&Cancel")), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* btnHelp = new QPushButton(q(_("Help")), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    auto* btnOK = new QPushButton(q(_("OK")), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    auto* buttons = new QDialogButtonBox(this);
    // The roles only let the button box arrange the buttons by platform custom; the clicks are
    // connected one by one below.
    buttons->addButton(btnPublisher_, QDialogButtonBox::ResetRole);
    buttons->addButton(btnOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(btnClose, QDialogButtonBox::RejectRole);
    buttons->addButton(btnHelp, QDialogButtonBox::HelpRole);
    auto* main = new QVBoxLayout(this);
    main->addWidget(pages);
    main->addWidget(buttons);
    // Holds the dialog at its layout's preferred size, so the user cannot resize it.
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnPublisher_, &QPushButton::clicked, this, [this] { btnPublisherClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] { platform::ui::HelpService::instance().showContext(338); });
    // An exception thrown while storing leaves btnOKClick() before accept(), so the dialog is not
    // closed as accepted.
    connect(btnOK, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btnOKClick(); }); });

    // Loading comes first, because showCopy() only copies the rows into the widgets.
    loadFromSettings();
    showCopy();
}

TfrmGlobalSettings::~TfrmGlobalSettings() = default;

// Fills the rows but touches no widget. Without AppInfo the rows stay as makeFields() left them.
void TfrmGlobalSettings::loadFromSettings()
{
    if (!AppInfo)
        return;
    for (Field& f : fields_) {
        switch (f.kind) {
        case Kind::List: {
            // With the two choices of ApplyUS, a stored 2 is out of range and becomes its default
            // 0; a stored -1 for CmpPYRText becomes 6.
            const int stored = AppInfo->Int(f.key);
            // An index the list cannot show would be stored back as "nothing chosen": use the default.
            f.index = stored >= 0 && stored < static_cast<int>(f.choices.size()) ? stored
                                                                                 : static_cast<int>(f.defaultValue);
            break;
        }
        // Cuts a longer stored text at the row's limit.
        case Kind::Text: f.text = AppInfo->Text(f.key).substr(0, static_cast<std::size_t>(f.maxLength)); break;
        case Kind::Whole:
        // Whole numbers are stored as integers but share the double member with rates and amounts.
        case Kind::Units: f.number = AppInfo->Int(f.key); break;
        default: f.number = AppInfo->Float(f.key); break;
        }
    }
}

// The casts are unchecked and rely on the constructor having made a combo box for List, a line
// edit for Text and a number edit for the rest. A new kind needs the same branch there, here and
// in readInputs().
void TfrmGlobalSettings::showCopy()
{
    for (Field& f : fields_) {
        if (f.kind == Kind::List)
            static_cast<QComboBox*>(f.input)->setCurrentIndex(f.index);
        else if (f.kind == Kind::Text)
            static_cast<QLineEdit*>(f.input)->setText(q(f.text));
        else
            static_cast<TcoNumEdit*>(f.input)->SetNumericValue(f.number);
    }
}

// The reverse of showCopy(): afterwards the rows hold what the user sees, ready for btnOKClick().
void TfrmGlobalSettings::readInputs()
{
    for (Field& f : fields_) {
        if (f.kind == Kind::List)
            f.index = static_cast<QComboBox*>(f.input)->currentIndex();
        else if (f.kind == Kind::Text)
            f.text = static_cast<QLineEdit*>(f.input)->text().left(f.maxLength).toStdString();
        else {
            f.number = static_cast<double>(static_cast<TcoNumEdit*>(f.input)->NumericValue());
            // btnOKClick() casts these to int, which cuts off the fraction: 99.9999 would be
            // stored as 99, but rounded first it becomes 100.
            if (f.kind == Kind::Whole || f.kind == Kind::Units)
                f.number = std::round(f.number);
        }
    }
}

// Puts lists on their table default, numbers on 0 and texts on empty, the data path included. Only
// lists use defaultValue; the index set on other kinds is not read.
void TfrmGlobalSettings::btnPublisherClick()
{
    for (Field& f : fields_) {
        f.index = static_cast<int>(f.defaultValue);
        f.number = 0;
        f.text.clear();
    }
    showCopy();
}

void TfrmGlobalSettings::btnDataFileBrowseClick()
{
    auto* text = findChild<QLineEdit*>(QStringLiteral("edtDataPath"));
    // With an error code, is_directory() returns false for a path it cannot examine instead of
    // throwing, and the chooser then opens without a start folder.
    std::error_code ec;
    const QString start =
        std::filesystem::is_directory(text->text().toStdString(), ec) ? text->text() : QString();
    const QString folder = QFileDialog::getExistingDirectory(
        this, q(_("Tallyra!")) + q(_("'s default save folder.")), start, QFileDialog::DontUseNativeDialog);
    // An empty result means the user cancelled, so the old path stays. Otherwise the path ends in
    // exactly one added slash if it had none: "/data" becomes "/data/", while "/" is kept.
    if (!folder.isEmpty())
        text->setText(folder.endsWith('/') ? folder : folder + '/');
}

// Reads the widgets first, as the loop stores from the rows. Without AppInfo nothing is stored,
// yet the dialog still closes as accepted.
void TfrmGlobalSettings::btnOKClick()
{
    readInputs();
    if (AppInfo)
        for (const char* key : kStoreOrder) {
            // The result is used without a check for end(), so each key in kStoreOrder must have a
            // row in makeFields(). A row whose key is absent from kStoreOrder would be shown but
            // not saved.
            const auto f = std::find_if(fields_.begin(), fields_.end(),
                                        [&](const Field& x) { return std::string_view(x.key) == key; });
            if (f->kind == Kind::List)
                AppInfo->SetInt(key, f->index);
            else if (f->kind == Kind::Text)
                AppInfo->SetText(key, f->text);
            else if (f->kind == Kind::Whole || f->kind == Kind::Units)
                AppInfo->SetInt(key, static_cast<int>(f->number));
            else
                AppInfo->SetFloat(key, f->number);
        }
    accept();
}
