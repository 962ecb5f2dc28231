/*
 * Gets a stock's volatility from a price table, either downloaded or read from a saved file, and
 * leaves it in Volatility before the dialog ends with Accepted. Calc follows the checked radio
 * button: a file goes straight to VolatilityOfFile, while a download passes through
 * DownloadPrices, which Save shares, and its lines then go to VolatilityOfLines. The parts are
 * tied together by busy_, which is set while a request or a conversion runs and is checked by
 * Calc, Save, a dropped file and closing before they act. The last inputs are written back to the
 * settings only after a calculation has succeeded.
 */
#include "shell/import_frm.h"

#include <exception>
#include <memory>

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QThread>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/intl.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/app_info_xml.h"
#include "shell/price_import.h"

using platform::ui::q;
using platform::ui::qtr;

namespace {

// A stored value outside low to high gives def, not the nearer bound: with a range of 100 to
// 600000, a stored 50 yields def and not 100. Both bounds count as inside, and def itself is not
// checked.
int settingInt(const char* key, int low, int high, int def)
{
    const int value = AppInfo ? AppInfo->Int(key) : def;
    return value >= low && value <= high ? value : def;
}

// Converting a large reply takes a moment: it runs off the window's thread, so the window keeps painting
// under the busy cursor, and an error it raised is raised again here as if it had happened in place.
template <class Work>
void runOffWindowThread(Work work)
{
    // Written on the worker and read here only after wait() has returned, so it needs no lock.
    std::exception_ptr failure;
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work();
        } catch (...) {
            // An exception leaving the thread's function would end the program, so it is caught
            // and carried across as a pointer.
            failure = std::current_exception();
        }
    }));
    // Connected before start(), so even work that ends at once is noticed: the signal is queued
    // for this thread and quits the loop when exec() runs.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    // Keys and clicks are held back here, not discarded; they are delivered once a loop that takes
    // user input runs again.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The finished signal comes slightly before the thread has really ended, and a QThread must
    // not be destroyed while it runs. The wait also keeps work and failure, which the lambda holds
    // by reference, alive long enough.
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
}

// A label that selects its radio button when clicked, as the button's own caption would.
class SelectsOnClick : public QObject {
public:
    // The label owns the filter, so the constructor of the dialog can create one and keep no
    // pointer to it.
    SelectsOnClick(QLabel* label, QRadioButton* button) : QObject(label), button_(button)
    {
        label->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The enabled test keeps the label inert while setBusy has the radio buttons off.
        if (event->type() == QEvent::MouseButtonRelease && button_->isEnabled())
            button_->click();
        return QObject::eventFilter(watched, event);
    }

private:
    QRadioButton* button_;
};

QLabel* introLabel(QWidget* parent, const char* name, const char* text)
{
    // The text is translated here, so callers pass the original wording marked with N_, not a
    // translated string.
    auto* label = new QLabel(qtr(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Arial"));
    font.setItalic(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: navy;"));
    return label;
}

QLineEdit* fixedPitchEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint makes Qt look for another typewriter font.
    font.setStyleHint(QFont::TypeWriter);
    edit->setFont(font);
    return edit;
}

QPushButton* button(QWidget* parent, const char* name, bool bold = false)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumSize(79, 29);
    // Push buttons in a dialog are auto-default, so the focused one would take Enter; with that
    // off, Enter stays with btnCalc_, the button made default.
    b->setAutoDefault(false);
    if (bold) {
        QFont font = b->font();
        font.setBold(true);
        b->setFont(font);
    }
    return b;
}

}  // namespace

// Without settings, or with an address that has no host or another scheme, the result is an empty
// QUrl, which callers can recognise by its empty host.
QUrl TfrmImport::QuoteTableUrl(const std::string& query)
{
    QUrl url(AppInfo ? q(AppInfo->Text("QuoteServiceAddress")) : QString(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    // The paths /data and /data/ both become /data/ followed by kQuoteTableName. A query or
    // fragment in the setting does not survive, because both are overwritten below.
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QString::fromLatin1(kQuoteTableName.data(), static_cast<int>(kQuoteTableName.size())));
    url.setFragment(QString());
    // StrictMode does not repair a badly encoded query but makes the URL invalid, so query must
    // arrive already percent-encoded where needed.
    url.setQuery(QString::fromLatin1(query.c_str()), QUrl::StrictMode);
    return url;
}

platform::http::Limits TfrmImport::DownloadLimits()
{
    platform::http::Limits limits;
    limits.timeoutMs = settingInt("QuoteServiceTimeoutMs", 100, 600000, limits.timeoutMs);
    // Widened before the multiplication, so the step from KB to bytes is done in 64 bits: the
    // default of 4096 gives 4,194,304.
    limits.maxBytes = static_cast<qint64>(settingInt("QuoteServiceMaxKB", 1, kMaxQuoteServiceKB, 4096)) * 1024;
    return limits;
}

TfrmImport::TfrmImport(QWidget* parent) : QDialog(parent), HistVolatility(std::make_unique<THistoricalVolatility>())
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto* pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* group = new QGroupBox(pnlTop);
    group->setObjectName(QStringLiteral("GroupBox1"));

    auto* lText1 = introLabel(group, "lText1",
                              N_("There are two ways for getting the volatility of a stock. One way is to directly "
                                 "get the historical "));
    auto* label1 = introLabel(group, "Label1",
                              N_("prices from the Internet and the other way is to calculate volatility from a "
                                 "saved file. When you "));
    auto* label3 = introLabel(group, "Label3",
                              N_("use the former option it also allows you to save the data as csv file so that you "
                                 "can work offline."));
    auto* label4 = introLabel(group, "Label4",
                              N_("This is where you can specify your stock quote, if you want to download stock "
                                 "quote for Microsoft, just enter it as 'MSFT'."));
    label4->setWordWrap(true);

    rbRetrieveFromTickora_ = new QRadioButton(group);
    rbRetrieveFromTickora_->setObjectName(QStringLiteral("rbRetrieveFromTickora"));
    // Download is the mode when there are no settings to say otherwise. Both radio buttons share a
    // parent, so checking one unchecks the other.
    rbRetrieveFromTickora_->setChecked(true);
    rbGetFromFile_ = new QRadioButton(group);
    rbGetFromFile_->setObjectName(QStringLiteral("rbGetFromFile"));
    lStockName_ = new QLabel(group);
    lStockName_->setObjectName(QStringLiteral("lStockName"));
    lCSVFile_ = new QLabel(group);
    lCSVFile_->setObjectName(QStringLiteral("lCSVFile"));
    new SelectsOnClick(lStockName_, rbRetrieveFromTickora_);
    new SelectsOnClick(lCSVFile_, rbGetFromFile_);
    edStockName_ = fixedPitchEdit(group, "edStockName");
    edStockName_->setMinimumWidth(158);
    edCSVFile_ = fixedPitchEdit(group, "edCSVFile");
    edCSVFile_->setMinimumWidth(424);
    btnBrowse_ = button(group, "btnBrowse");

    auto* grid = new QGridLayout(group);
    grid->addWidget(lText1, 0, 0, 1, 4);
    grid->addWidget(label1, 1, 0, 1, 4);
    grid->addWidget(label3, 2, 0, 1, 4);
    grid->setRowMinimumHeight(3, 8);
    grid->addWidget(label4, 4, 0, 1, 4);
    grid->addWidget(rbRetrieveFromTickora_, 5, 0);
    grid->addWidget(lStockName_, 5, 1);
    grid->addWidget(edStockName_, 5, 2);
    grid->addWidget(rbGetFromFile_, 6, 0);
    grid->addWidget(lCSVFile_, 6, 1, 1, 3);
    grid->addWidget(edCSVFile_, 7, 1, 1, 2);
    grid->addWidget(btnBrowse_, 7, 3);
    grid->setColumnStretch(2, 1);
    auto* topLayout = new QVBoxLayout(pnlTop);
    topLayout->setContentsMargins(7, 7, 7, 7);
    topLayout->addWidget(group);

    auto* buttonBar = new QFrame(this);
    buttonBar->setObjectName(QStringLiteral("ButtonBar"));
    btnCalc_ = button(buttonBar, "btnCalc", true);
    btnCalc_->setDefault(true);
    btnSave_ = button(buttonBar, "btnSave", true);
    btnClose_ = button(buttonBar, "btnClose");
    btnHelp_ = button(buttonBar, "btnHelp");
    auto* bar = new QHBoxLayout(buttonBar);
    bar->setContentsMargins(0, 6, 7, 6);
    bar->addStretch();
    bar->addWidget(btnCalc_);
    bar->addWidget(btnSave_);
    bar->addSpacing(60);
    bar->addWidget(btnClose_);
    bar->addWidget(btnHelp_);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(3);
    main->addWidget(pnlTop);
    main->addWidget(buttonBar);
    // The window takes the size its layout asks for and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    SetCaptions();
    if (AppInfo) {
        HistVolatility->AnnualTradingDays = AppInfo->Int("AnnualTradingDays");
        // SaveSettings writes under this same key, spelling included; changing it in one place
        // only would lose the last symbol.
        edStockName_->setText(q(AppInfo->Text("LastHistoricalDataOptioName")));
        edCSVFile_->setText(q(AppInfo->Text("LastHistoricalDataFileName")));
        const bool download = AppInfo->Bool("ImportFromTickoraSelected");
        (download ? rbRetrieveFromTickora_ : rbGetFromFile_)->setChecked(true);
    }
    // The signals are connected further down, so restoring the mode above has triggered nothing;
    // this call sets the enabled states for whichever mode is now checked.
    rbRetrieveFromTickoraClick();

    using platform::ui::guarded;
    // One button's signal covers both directions, since checking the file button unchecks this
    // one.
    connect(rbRetrieveFromTickora_, &QRadioButton::toggled, this, [this] { rbRetrieveFromTickoraClick(); });
    connect(btnBrowse_, &QPushButton::clicked, this, [this] { guarded(this, [&] { btnBrowseClick(); }); });
    connect(btnCalc_, &QPushButton::clicked, this, [this] { guarded(this, [&] { btnCalcClick(); }); });
    connect(btnSave_, &QPushButton::clicked, this, [this] { guarded(this, [&] { btnSaveClick(); }); });
    connect(btnClose_, &QPushButton::clicked, this, &TfrmImport::reject);
    connect(btnHelp_, &QPushButton::clicked, this, [] { platform::ui::HelpService::instance().showContext(5910); });
    // A file dropped on the window or on one of its fields is a price file.
    for (QWidget* target : std::initializer_list<QWidget*>{this, edStockName_, edCSVFile_})
        platform::ui::FileDrop::install(target, [this](const QString& file) { WMDropFiles(file); });
}

TfrmImport::~TfrmImport()
{
    client_.cancel();
}

void TfrmImport::SetCaptions()
{
    btnCalc_->setText(qtr("&Calc"));
    btnSave_->setText(qtr("&Save"));
    btnClose_->setText(qtr("Close"));
    btnBrowse_->setText(qtr("&Browse..."));
    btnHelp_->setText(qtr("&Help"));
    // Only the host is wanted, so an empty query will do. An unusable address gives an empty host,
    // and the label then uses the general wording.
    const QString domain = QuoteTableUrl({}).host();
    lStockName_->setText(qtr("Retrieve historical prices from") + QLatin1Char(' ') +
                         (domain.isEmpty() ? qtr("the quote service") : domain) + QLatin1Char(' ') + qtr("for:"));
    lCSVFile_->setText(qtr("Select a file to calculate volatility from saved data:"));
    setWindowTitle(qtr("Calculate volatility"));
}

// Besides following the user's choice, this corrects the state after setBusy(false), which has
// just enabled everything: one of the two edits goes off again, and Save stays on only for a
// download.
void TfrmImport::rbRetrieveFromTickoraClick()
{
    const bool download = rbRetrieveFromTickora_->isChecked();
    edStockName_->setEnabled(download);
    edCSVFile_->setEnabled(!download);
    btnBrowse_->setEnabled(!download);
    btnSave_->setEnabled(download);
}

// The work runs on another thread and must keep off the widgets; the callers hand it only the
// reply, the lines, HistVolatility and Volatility. Both ways out clear the busy state, so an
// exception cannot leave the controls disabled.
void TfrmImport::whileBusy(const std::function<void()>& work)
{
    setBusy(true);
    try {
        runOffWindowThread(work);
    } catch (...) {
        setBusy(false);
        throw;
    }
    setBusy(false);
}

void TfrmImport::setBusy(bool busy)
{
    // This is a flag and not a counter, so busy spells must follow one another and not nest: the
    // first setBusy(false) ends them all.
    busy_ = busy;
    // Close is left out of the list on purpose of use: it has to stay clickable, as it is what
    // cancels a running request.
    for (QWidget* w : std::initializer_list<QWidget*>{btnCalc_, btnSave_, btnHelp_, rbRetrieveFromTickora_,
                                                      rbGetFromFile_, edStockName_, edCSVFile_, btnBrowse_})
        w->setEnabled(!busy);
    if (!busy)
        rbRetrieveFromTickoraClick();
}

void TfrmImport::btnBrowseClick()
{
    // An empty field has no folder of its own and is therefore tested apart from a folder that
    // does not exist; both cases fall back to DataPath.
    QString folder = QFileInfo(edCSVFile_->text().trimmed()).absolutePath();
    if (edCSVFile_->text().trimmed().isEmpty() || !QDir(folder).exists())
        folder = AppInfo ? q(AppInfo->Text("DataPath")) : QString();
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(qtr("Data files") + QStringLiteral(" (*.csv)"));
    if (!folder.isEmpty() && QDir(folder).exists())
        dialog.setDirectory(folder);
    // The bare name is looked up in the directory set just above, so that step has to come first.
    dialog.selectFile(QFileInfo(edCSVFile_->text().trimmed()).fileName());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edCSVFile_->setText(dialog.selectedFiles().first());
}

void TfrmImport::btnCalcClick()
{
    // A disabled button cannot be clicked, but this method is public, and a direct call could
    // otherwise start a second request while the first is waiting.
    if (busy_)
        return;
    // An exception from either branch skips the saving and accept(), so the dialog stays open and
    // Volatility keeps its earlier value.
    if (rbGetFromFile_->isChecked())
        CalcFromFile();
    else
        CalcFromDownload();
    // The volatility stands even when the settings cannot be written; the user hears of the failure.
    platform::ui::guarded(this, [&] { SaveSettings(); });
    accept();
}

void TfrmImport::CalcFromFile()
{
    platform::ui::BusyCursor busy;
    // Unlike the download, this runs in place on the window's thread, so busy_ stays false and
    // needs no clearing if it throws.
    Volatility = VolatilityOfFile(*HistVolatility, edCSVFile_->text().toStdString());
}

void TfrmImport::CalcFromDownload()
{
    std::vector<std::string> lines;
    DownloadPrices(lines);
    platform::ui::BusyCursor busy;
    whileBusy([&] { Volatility = VolatilityOfLines(*HistVolatility, lines); });
}

void TfrmImport::DownloadPrices(std::vector<std::string>& lines)
{
    // Checked before the controls are disabled or a request is made, so a refused symbol leaves
    // the window as it was.
    const std::string symbol = CheckedSymbol(edStockName_->text().toStdString());
    platform::ui::BusyCursor cursor;
    const QUrl url = QuoteTableUrl(QuoteQuery(symbol, TodayDate(), AppInfo ? AppInfo->Int("HistVolatilityNDays") : 365));
    // Must come before get(): a Close or Esc arriving during the request finds busy_ set and calls
    // client_.cancel() instead of closing the dialog.
    setBusy(true);
    const platform::http::Reply reply = client_.get(url, DownloadLimits());
    setBusy(false);
    // Tested ahead of ok(), so a cancel by the user leaves as SilentAbort and not as a failed
    // download.
    if (reply.failure == platform::http::Failure::Cancelled)
        throw platform::ui::SilentAbort();
    if (!reply.ok())
        RaiseOptionsError(kOptSecurityNotFound);
    // The view points into reply.body without copying it, so reply must outlive the conversion; it
    // does, because whileBusy returns only when the worker has ended.
    whileBusy([&] {
        lines = PriceLines(std::string_view(reply.body.constData(), static_cast<std::size_t>(reply.body.size())));
    });
}

void TfrmImport::btnSaveClick()
{
    if (busy_)
        return;
    SaveDownloadedPrices();
}

void TfrmImport::SaveDownloadedPrices()
{
    // Errors from the whole sequence, those of the symbol and the download included, leave here as
    // kOptFileSaveError; SilentAbort alone passes unchanged.
    try {
        std::vector<std::string> lines;
        DownloadPrices(lines);
        // The edit was disabled during the download, so it still holds the symbol the lines belong
        // to: ABC proposes ABC.csv.
        const QString proposed = edStockName_->text().trimmed() + QStringLiteral(".csv");
        const QString file = platform::ui::ExecuteSaveDialog(this, QStringLiteral("csv"),
                                                             qtr("Tallyra!Quotes") + QStringLiteral(" (*.csv)"),
                                                             AppInfo ? q(AppInfo->Text("DataPath")) : QString(), proposed);
        if (file.isEmpty())
            return;
        // Filled in although this edit is disabled in download mode, so that switching to the file
        // mode finds the path ready.
        edCSVFile_->setText(file);
        SavePriceLines(file.toStdString(), lines);
    } catch (const platform::ui::SilentAbort&) {
        throw;
    } catch (...) {
        RaiseOptionsError(kOptFileSaveError);
    }
}

// Both texts are stored whichever mode was used, so the next dialog can also restore the one that
// was not needed.
void TfrmImport::SaveSettings()
{
    if (!AppInfo)
        return;
    AppInfo->SetText("LastHistoricalDataFileName", edCSVFile_->text().toStdString());
    AppInfo->SetText("LastHistoricalDataOptioName", edStockName_->text().toStdString());
    AppInfo->SetBool("ImportFromTickoraSelected", rbRetrieveFromTickora_->isChecked());
}

void TfrmImport::WMDropFiles(const QString& fileName)
{
    if (busy_)
        return;
    // The mode is switched first so that Calc takes the file branch. Using click() runs the
    // calculation under the error guard connected in the constructor, and success closes the
    // dialog.
    rbGetFromFile_->setChecked(true);
    edCSVFile_->setText(fileName);
    btnCalc_->click();
}

void TfrmImport::reject()
{
    // DownloadPrices may still be on the stack and will use the dialog's members when get()
    // returns, so the first Close only cancels; once busy_ is cleared, another one closes.
    if (busy_) {
        client_.cancel();
        return;
    }
    QDialog::reject();
}

void TfrmImport::closeEvent(QCloseEvent* event)
{
    if (busy_) {
        client_.cancel();
        // An event left accepted would let the window close while the work is still under way.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
