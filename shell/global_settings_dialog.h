// "Global Settings": the global default values calculators start from, edited on a working copy that
// reaches the settings store only on OK.
#pragma once

#include <string>
#include <vector>

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TcoNumEdit;

class TfrmGlobalSettings : public QDialog {
    Q_OBJECT
public:
    // Loads the working copy from AppInfo (lists, numbers and texts alike) and shows it.
    explicit TfrmGlobalSettings(QWidget* parent = nullptr);
    ~TfrmGlobalSettings() override;

    enum class Kind { Rate, Whole, Units, Amount, List, Text };
    struct Field {
        const char* key;
        const char* label;
        Kind kind;
        std::vector<std::string> choices;  // List only
        double defaultValue;               // the "Defaults" button's value (list index or number)
        int page;
        int maxLength = 0;                 // Text only
        double number = 0;                 // the working copy
        int index = 0;
        std::string text = {};
        QWidget* input = nullptr;
    };

private:
    void btnOKClick();
    void btnPublisherClick();
    void btnDataFileBrowseClick();
    void loadFromSettings();
    void showCopy();
    void readInputs();

    std::vector<Field> fields_;
    QPushButton* btnPublisher_ = nullptr;
};
