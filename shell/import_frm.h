// "Calculate volatility": the historical volatility of a stock from its daily prices, downloaded from the
// quote service or read from a saved price file. The option calculators open it and take Volatility on OK.
#pragma once

#include <functional>

#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QUrl>

#include "equations/options_equations.h"
#include "platform/widgets/http.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmImport : public QDialog {
    Q_OBJECT
public:
    // Shows the last symbol, file and mode from the settings (needs AppInfo).
    explicit TfrmImport(QWidget* parent = nullptr);
    ~TfrmImport() override;

    // The annualised volatility in percent; valid when the dialog ended with Accepted.
    double Volatility = 0;
    std::unique_ptr<THistoricalVolatility> HistVolatility;

    // The address of the price table for the query, from the "QuoteServiceAddress" setting; empty when
    // the setting holds no http or https address with a host.
    static QUrl QuoteTableUrl(const std::string& query);
    // Time, size and redirect bounds of the download, from the settings.
    static platform::http::Limits DownloadLimits();

    // Calc, Save and a dropped file, as the buttons run them (under the error guard).
    void btnCalcClick();
    void btnSaveClick();
    void WMDropFiles(const QString& fileName);

    // The lines of the downloaded price table of the typed symbol. Raises EOptionsException 1014 for no
    // symbol, 1021 for one no symbol can be, 1009 when the download fails; platform::ui::SilentAbort
    // when the user cancelled it.
    void DownloadPrices(std::vector<std::string>& lines);

public slots:
    // While a download runs, Close and Esc cancel it and the dialog stays.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetCaptions();
    void rbRetrieveFromTickoraClick();
    void btnBrowseClick();
    void CalcFromFile();
    void CalcFromDownload();
    void SaveDownloadedPrices();
    void SaveSettings();
    void setBusy(bool busy);
    // Runs work off the window's thread with the controls disabled; raises what work raised.
    void whileBusy(const std::function<void()>& work);

    platform::http::Client client_;
    bool busy_ = false;
    QLabel* lStockName_ = nullptr;
    QLabel* lCSVFile_ = nullptr;
    QLineEdit* edStockName_ = nullptr;
    QLineEdit* edCSVFile_ = nullptr;
    QRadioButton* rbRetrieveFromTickora_ = nullptr;
    QRadioButton* rbGetFromFile_ = nullptr;
    QPushButton* btnBrowse_ = nullptr;
    QPushButton* btnCalc_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QPushButton* btnHelp_ = nullptr;
};
