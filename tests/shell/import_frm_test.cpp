// "Calculate volatility" driven like a user, against a quote server in this process on 127.0.0.1.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <unistd.h>
#include <vector>

#include <QApplication>
#include <QDate>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/widgets/error_guard.h"
#include "shell/app_info_xml.h"
#include "shell/import_frm.h"
#include "tests/platform/local_http_server.h"

namespace fs = std::filesystem;
using Mode = LocalHttpServer::Mode;

namespace {

// Eight closes give seven daily returns, the first being ln(50.75 / 50.00) = 0.014889 after
// rounding to six decimals.
const std::vector<double> kCloses{50.00, 50.75, 49.90, 51.20, 52.05, 51.40, 52.80, 53.10};

// Builds the seven-column table the server answers with, one row per close. Every row repeats the
// same date, and Open, Close and Adj Close carry the same number, so these rows cannot show which
// of the three columns the window reads. High and Low stay at 60.00 and 40.00, which bracket all
// of kCloses.
QByteArray PriceTable(const std::vector<double>& closes)
{
    QByteArray text = "Date,Open,High,Low,Close,Volume,Adj Close\n";
    for (double c : closes)
        text += "2026-01-05," + QByteArray::number(c, 'f', 2) + ",60.00,40.00," + QByteArray::number(c, 'f', 2) +
                ",120000," + QByteArray::number(c, 'f', 2) + "\n";
    return text;
}

// The spreadsheet's =ROUND(STDEV.S(ROUND(LN(C2:C8/C1:C7),6)),4)*SQRT(252)*100, worked from the closes.
double SpreadsheetVolatility(const std::vector<double>& closes)
{
    // Recomputes the expected figure apart from the window's own code. Both roundings belong to
    // the result: each log return to six decimals, then the deviation to four, before it is
    // annualised and turned into a percentage. At least three closes are needed, since two give a
    // single return and a division by r.size() - 1 = 0.
    std::vector<double> r;
    for (std::size_t i = 1; i < closes.size(); ++i)
        r.push_back(std::round(std::log(closes[i] / closes[i - 1]) * 1e6) / 1e6);
    // The start value has to be 0.0: with an int 0, accumulate would cut each partial sum to a
    // whole number and the mean would come out as 0.
    const double mean = std::accumulate(r.begin(), r.end(), 0.0) / r.size();
    double squares = 0;
    for (double x : r)
        squares += (x - mean) * (x - mean);
    // Divides by one less than the number of returns, the sample deviation that STDEV.S gives.
    const double stdev = std::sqrt(squares / (r.size() - 1));
    return std::round(stdev * 1e4) / 1e4 * std::sqrt(252.0) * 100;
}

// The fixture prices.csv, by the same spreadsheet formula: 0.0168 * SQRT(252) * 100.
constexpr double kFixtureVolatility = 0.0168 * 15.874507866387544 * 100;
// The path is joined by literal concatenation, so TALLYRA_TEST_DATA must expand to a string
// literal.
const char* const kFixture = TALLYRA_TEST_DATA "/options/prices.csv";

// Writes one date as three query fields under the given letters. The month counts from zero and is
// padded to two digits, while the day is not padded: 5 January 2026 with a, b, c gives
// &a=00&b=5&c=2026. Each arg() fills the lowest placeholder still open, so the calls must keep the
// order of the format.
QByteArray DateFields(const QDate& d, char m, char day, char y)
{
    return QStringLiteral("&%1=%2&%3=%4&%5=%6")
        .arg(QChar(m)).arg(d.month() - 1, 2, 10, QChar('0'))
        .arg(QChar(day)).arg(d.day())
        .arg(QChar(y)).arg(d.year())
        .toLatin1();
}

// Gives each test its own settings folder, a fresh AppInfo pointing at the local server, and a
// list of the error messages reported. The tests set up the server and the settings, click through
// the window, then check messages, server.requests, the stored settings and the dialog's result.
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep tests that run at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("tallyra-import-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left behind; a folder that does not exist is no
        // error here.
        fs::remove_all(folder);
        fs::create_directories(folder / "Data");
        AppInfo = std::make_unique<TAppInfoXML>(folder / "Tallyra.xml", folder);
        AppInfo->SetText("QuoteServiceAddress", (server.base() + "quotes").toStdString());
        // Twice the 10 s bound the tests put on their clocks, so a run that merely waits for this
        // time-out is caught.
        AppInfo->SetInt("QuoteServiceTimeoutMs", 20000);
        AppInfo->SetInt("QuoteServiceMaxKB", 64);
        server.body = PriceTable(kCloses);
        platform::ui::setErrorSink([this](const QString& text) { messages << text; });
    }
    void TearDown() override
    {
        // The sink's lambda holds this, so it has to go before the fixture does. AppInfo is
        // released before its folder is removed, so whatever its destructor does still finds the
        // folder there.
        platform::ui::setErrorSink(nullptr);
        AppInfo.reset();
        fs::remove_all(folder);
    }
    // ASSERT_NE would need a function returning void, so a missing widget is recorded by name here
    // and the null pointer is still returned to the caller.
    template <class T> static T* child(QWidget& w, const char* name)
    {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void drop(QWidget* target, const QString& file)
    {
        // The enter event must come first, because Qt gives a drop to the widget that accepted the
        // drag. sendEvent delivers synchronously, so the mime data on the stack outlives both
        // events.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // Answers the next file dialog with the file, or cancels it when file is empty.
    static void answerFileDialog(const QString& file)
    {
        // Call this before the click that opens the dialog. That click returns only once the
        // dialog has closed, so the answer has to come from a timer running in the dialog's own
        // event loop. Each call answers one dialog.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, file] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                    // The timer is stopped before the dialog is answered, so that no further tick
                    // can answer twice, and its deletion is deferred because this code runs inside
                    // its own timeout signal.
                    poll->deleteLater();
                    poll->stop();
                    if (file.isEmpty()) {
                        dialog->reject();
                    } else {
                        dialog->selectFile(file);
                        // accept() is protected in QFileDialog but public in QDialog; the call is
                        // virtual, so the file dialog's own version still runs.
                        static_cast<QDialog*>(dialog)->accept();
                    }
                    return;
                }
        });
        poll->start(20);
    }
    // A member, so it is already constructed when SetUp asks for its base address.
    LocalHttpServer server;
    fs::path folder;
    QStringList messages;
};

TEST_F(ImportTest, DownloadAsksForTheSymbolAndDatesAndGivesTheVolatilityOfTheCloses)
{
    AppInfo->SetInt("HistVolatilityNDays", 365);
    TfrmImport dialog;
    dialog.show();
    EXPECT_TRUE(child<QRadioButton>(dialog, "rbRetrieveFromTickora")->isChecked());
    // The blanks and the caret are deliberate input: the request must carry the trimmed,
    // percent-encoded symbol, while the setting keeps the text as typed.
    child<QLineEdit>(dialog, "edStockName")->setText(" ^GSPC ");
    const QDate today = QDate::currentDate();
    child<QPushButton>(dialog, "btnCalc")->click();

    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_NEAR(dialog.Volatility, SpreadsheetVolatility(kCloses), 1e-9);
    ASSERT_EQ(server.requests.size(), 1);
    // The range runs from 365 days ago to yesterday. On 5 January 2026 that is &a=00&b=5&c=2025
    // followed by &d=00&e=4&f=2026.
    EXPECT_EQ(server.requests[0], "GET /quotes/table.csv?s=%5EGSPC" + DateFields(today.addDays(-365), 'a', 'b', 'c') +
                                      DateFields(today.addDays(-1), 'd', 'e', 'f') + "&g=d HTTP/1.1");
    EXPECT_EQ(AppInfo->Text("LastHistoricalDataOptioName"), " ^GSPC ");
    EXPECT_TRUE(AppInfo->Bool("ImportFromTickoraSelected"));
}

TEST_F(ImportTest, FailedDownloadsGiveTheirMessageAndTheWindowStaysUsable)
{
    // Two messages are told apart: a download that fails gives "Security not found.", while a
    // reply that arrives whole but is no seven-column price table gives the calculation error. The
    // six-column row lacks only Adj Close.
    struct Case {
        const char* what;
        Mode mode;
        int status;
        QByteArray body;
        const char* message;
    } cases[] = {
        {"server error", Mode::Answer, 500, "oops", "Security not found."},
        {"no answer within the time-out", Mode::Silent, 200, "", "Security not found."},
        {"a page instead of prices", Mode::Answer, 200, "<html>\n<p>Moved, sorry</p>\n</html>\n",
         "Volatility Calculation error."},
        {"six columns", Mode::Answer, 200, "Date,Open,High,Low,Close,Volume\nd,1,2,3,4,5\n",
         "Volatility Calculation error."},
        {"a reply without end", Mode::Endless, 200, "", "Security not found."},
        {"ten gigabytes announced", Mode::HugeLength, 200, "", "Security not found."},
        {"redirects for ever", Mode::RedirectLoop, 302, "", "Security not found."},
    };
    // One window serves all the cases, so anything a failure leaves behind, such as a disabled
    // button, shows up in the next.
    TfrmImport dialog;
    dialog.show();
    child<QLineEdit>(dialog, "edStockName")->setText("MSFT");
    auto* calc = child<QPushButton>(dialog, "btnCalc");
    for (const Case& c : cases) {
        messages.clear();
        server.mode = c.mode;
        server.status = c.status;
        server.body = c.body;
        // A short time-out for silence only, so that a slow machine never turns another case into one.
        AppInfo->SetInt("QuoteServiceTimeoutMs", c.mode == Mode::Silent ? 300 : 20000);
        QElapsedTimer clock;
        clock.start();
        calc->click();
        // The bound lies between the 300 ms allowed for silence and the 20 s the other cases have,
        // so a case that ends only by its time-out fails here.
        EXPECT_LT(clock.elapsed(), 10000) << c.what << ": failed on its own account, not by the time-out";
        EXPECT_EQ(messages, QStringList{c.message}) << c.what;
        EXPECT_TRUE(dialog.isVisible()) << c.what;
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.what;
        EXPECT_TRUE(calc->isEnabled() && child<QLineEdit>(dialog, "edStockName")->isEnabled()) << c.what;
        EXPECT_EQ(AppInfo->Text("LastHistoricalDataOptioName"), "") << c.what << ": no setting after a failure";
    }
    // The same window then computes as if nothing had happened.
    server.mode = Mode::Answer;
    server.status = 200;
    server.body = PriceTable(kCloses);
    messages.clear();
    calc->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_NEAR(dialog.Volatility, SpreadsheetVolatility(kCloses), 1e-9);
}

TEST_F(ImportTest, SymbolsNoSecurityHasAreRefusedBeforeAnyRequest)
{
    TfrmImport dialog;
    dialog.show();
    auto* symbol = child<QLineEdit>(dialog, "edStockName");
    // In turn: longer than 20 characters, an ampersand that would start a second query field, and
    // blanks, which count as no name at all.
    for (const QString& typed : {QString(500, 'A'), QStringLiteral("MSFT&s=X"), QStringLiteral("   ")}) {
        messages.clear();
        symbol->setText(typed);
        child<QPushButton>(dialog, "btnCalc")->click();
        // Has to be fatal, since messages[0] is read next.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], typed.trimmed().isEmpty() ? QStringLiteral("Secutiry's Name can't be empty.")
                                                         : QStringLiteral("A stock symbol has at most 20 characters: "
                                                                          "letters, digits and . - ^ = _"));
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(ImportTest, CloseDuringADownloadCancelsItQuietly)
{
    server.mode = Mode::Silent;
    TfrmImport dialog;
    dialog.show();
    child<QLineEdit>(dialog, "edStockName")->setText("MSFT");
    auto* close = child<QPushButton>(dialog, "btnClose");
    bool calcWasDisabled = false;
    // The download keeps the outer click from returning but lets events through, so this timer
    // fires in the middle of it. The button's state must be noted here, because it is enabled
    // again once the download ends.
    QTimer::singleShot(100, &dialog, [&] {
        calcWasDisabled = !child<QPushButton>(dialog, "btnCalc")->isEnabled();
        close->click();
    });
    QElapsedTimer clock;
    clock.start();
    child<QPushButton>(dialog, "btnCalc")->click();
    // The server stays silent and the time-out is 20 s, so returning earlier shows that the close
    // ended the wait.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(calcWasDisabled);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_TRUE(dialog.isVisible());
    // The first close only cancelled the download; with none running, the second one closes the
    // window.
    close->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(ImportTest, FileModeReadsASavedFile)
{
    TfrmImport dialog;
    dialog.show();
    auto* file = child<QLineEdit>(dialog, "edCSVFile");
    EXPECT_FALSE(file->isEnabled());
    child<QRadioButton>(dialog, "rbGetFromFile")->click();
    EXPECT_TRUE(file->isEnabled());
    EXPECT_TRUE(child<QPushButton>(dialog, "btnBrowse")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(dialog, "edStockName")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, "btnSave")->isEnabled());

    struct Case {
        QString name;
        const char* message;
    } cases[] = {{"", "File not selected!"}, {QString::fromStdString((folder / "none.csv").string()), "File does not exists"}};
    for (const Case& c : cases) {
        messages.clear();
        file->setText(c.name);
        child<QPushButton>(dialog, "btnCalc")->click();
        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_TRUE(dialog.isVisible());
    }
    messages.clear();
    file->setText(kFixture);
    child<QPushButton>(dialog, "btnCalc")->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // AnnualTradingDays is not set yet, so this figure rests on 252 days.
    EXPECT_NEAR(dialog.Volatility, kFixtureVolatility, 1e-9);
    EXPECT_EQ(AppInfo->Text("LastHistoricalDataFileName"), kFixture);
    EXPECT_FALSE(AppInfo->Bool("ImportFromTickoraSelected"));
    EXPECT_TRUE(server.requests.isEmpty());

    // The next opening shows the last file and mode, and counts the trading days of the settings.
    AppInfo->SetInt("AnnualTradingDays", 365);
    TfrmImport again;
    again.show();
    EXPECT_TRUE(child<QRadioButton>(again, "rbGetFromFile")->isChecked());
    EXPECT_EQ(child<QLineEdit>(again, "edCSVFile")->text(), kFixture);
    child<QPushButton>(again, "btnCalc")->click();
    // The same deviation over 365 days: 0.0168 * 19.105 * 100, about 32.10 instead of 26.67.
    EXPECT_NEAR(again.Volatility, 0.0168 * std::sqrt(365.0) * 100, 1e-9);
}

TEST_F(ImportTest, ADroppedFileSwitchesToFileModeAndIsComputed)
{
    // A line edit accepts drops of its own by default, so a file dropped there must still reach
    // the window's handling and not end up as text in the symbol field.
    for (const char* target : {"frmImport", "edStockName"}) {
        TfrmImport dialog;
        dialog.show();
        child<QLineEdit>(dialog, "edStockName")->setText("MSFT");
        // findChild looks only among descendants, so the window itself has to be passed directly.
        QWidget* on = QString(target) == "frmImport" ? &dialog : child<QWidget>(dialog, target);
        drop(on, kFixture);
        EXPECT_TRUE(child<QRadioButton>(dialog, "rbGetFromFile")->isChecked()) << target;
        EXPECT_EQ(child<QLineEdit>(dialog, "edCSVFile")->text(), kFixture) << target;
        EXPECT_EQ(child<QLineEdit>(dialog, "edStockName")->text(), "MSFT") << target << ": the symbol is kept";
        // Nothing clicked btnCalc: the drop alone computes and accepts.
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << target;
        EXPECT_NEAR(dialog.Volatility, kFixtureVolatility, 1e-9) << target;
    }
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(ImportTest, SaveWritesTheDownloadAsAPriceFile)
{
    TfrmImport dialog;
    dialog.show();
    auto* save = child<QPushButton>(dialog, "btnSave");
    // No symbol: the save's own message, not the download's.
    save->click();
    EXPECT_EQ(messages, QStringList{"File save error."});
    EXPECT_TRUE(server.requests.isEmpty());

    messages.clear();
    child<QLineEdit>(dialog, "edStockName")->setText("MSFT");
    answerFileDialog({});
    save->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    // A cancelled dialog is no error and leaves the file field as it was.
    EXPECT_EQ(child<QLineEdit>(dialog, "edCSVFile")->text(), "");

    const QString file = QString::fromStdString((folder / "Data" / "MSFT.csv").string());
    answerFileDialog(file);
    save->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_EQ(child<QLineEdit>(dialog, "edCSVFile")->text(), file);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(child<QRadioButton>(dialog, "rbRetrieveFromTickora")->isChecked());
    // The saved file has CRLF line ends although the server sent LF. QByteArray::replace works in
    // place, so server.body itself holds CRLF from here on; no later step downloads it.
    EXPECT_EQ(platform::files::readFile(file.toStdString(), 1 << 20), server.body.replace("\n", "\r\n").toStdString());

    // The saved file then gives the download's volatility offline.
    server.mode = Mode::Silent;
    // The save already put its path in the file field, so switching the mode is enough. With the
    // server silent, a calculation that went online could not succeed.
    child<QRadioButton>(dialog, "rbGetFromFile")->click();
    child<QPushButton>(dialog, "btnCalc")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_NEAR(dialog.Volatility, SpreadsheetVolatility(kCloses), 1e-9);
}

TEST_F(ImportTest, ServiceAddressComesFromTheSettings)
{
    // The table name is appended whether or not the path ends in a slash, and a query or fragment
    // in the setting is dropped. Any scheme but http and https, or none, yields an empty URL.
    struct Case {
        const char* setting;
        const char* url;
    } cases[] = {
        {"https://quotes.tickora.example/", "https://quotes.tickora.example/table.csv?s=A"},
        {"http://127.0.0.1:8080/v1", "http://127.0.0.1:8080/v1/table.csv?s=A"},
        {"https://host.example/p/?old=1#x", "https://host.example/p/table.csv?s=A"},
        {"ftp://host.example/", ""},
        {"file:///etc/", ""},
        {"quotes.example", ""},
    };
    for (const Case& c : cases) {
        AppInfo->SetText("QuoteServiceAddress", c.setting);
        EXPECT_EQ(TfrmImport::QuoteTableUrl("s=A").toString(QUrl::FullyEncoded).toStdString(), c.url) << c.setting;
    }
    // The loop ended on an unusable address, so a good one is set before the window is built; its
    // label shows the host alone.
    AppInfo->SetText("QuoteServiceAddress", "https://quotes.tickora.example/");
    TfrmImport dialog;
    dialog.show();
    EXPECT_EQ(child<QLabel>(dialog, "lStockName")->text(), "Retrieve historical prices from quotes.tickora.example for:");
    EXPECT_EQ(dialog.windowTitle(), "Calculate volatility");
    // Saves a picture of the window only when the variable names a folder; no check depends on it.
    if (const char* dir = std::getenv("TALLYRA_SHOTS"))
        dialog.grab().save(QString::fromLocal8Bit(dir) + "/import.png");
}

}  // namespace
