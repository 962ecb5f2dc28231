// Help: every shipped topic reachable, F1 falling back to the window's page, topic search, help beside a modal.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "platform/widgets/help_service.h"
#include "platform/widgets/window_behaviour.h"

using platform::ui::HelpService;

namespace {

const QString kHelpFolder = QStringLiteral(TALLYRA_TEST_DATA "/../../resources/help");

class HelpServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("TALLYRA_RESOURCE_DIR", TALLYRA_TEST_DATA "/../../resources", 1); }
    void TearDown() override { HelpService::instance().closeAll(); }
};

TEST_F(HelpServiceTest, EveryMappedTopicAndEveryLinkExists)
{
    QFile map(kHelpFolder + "/contexts.txt");
    ASSERT_TRUE(map.open(QIODevice::ReadOnly | QIODevice::Text));
    int mapped = 0;
    for (const QString& line : QString::fromUtf8(map.readAll()).split('\n')) {
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        const int id = line.section('=', 0, 0).toInt();
        EXPECT_TRUE(HelpService::instance().hasTopic(id)) << line.toStdString();
        EXPECT_TRUE(QFile::exists(HelpService::instance().topicFile(id))) << line.toStdString();
        ++mapped;
    }
    EXPECT_GT(mapped, 0);
    // A link to a page that does not ship would land the reader on nothing.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"#]+)\""));
    for (const QString& name : QDir(kHelpFolder).entryList({"*.html"}, QDir::Files)) {
        QFile page(kHelpFolder + '/' + name);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        for (auto it = href.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            if (!target.contains(':')) {
                EXPECT_TRUE(QFile::exists(kHelpFolder + '/' + target))
                    << name.toStdString() << " -> " << target.toStdString();
            }
        }
    }
}

// A page that names its contexts in its head needs no line in the map; where the map names a context too, its
// page and section stand.
TEST_F(HelpServiceTest, APageNamesItsOwnContextsAndTheMapKeepsItsOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("contexts.txt", "# map\n5=mapped.html#part\n");
    write("mapped.html", "<html><head><title>Mapped</title></head></html>");
    write("declared.html",
          "<html><head><meta name=\"help-context\" content=\"5 7101 7102\"><title>New</title></head></html>");
    write("plain.html", "<html><body>help-context 9</body></html>");
    const platform::ui::HelpContexts read = platform::ui::ReadHelpContexts(dir.path());
    ASSERT_TRUE(read.found);
    const std::map<int, QString> expected{{5, "mapped.html"}, {7101, "declared.html"}, {7102, "declared.html"}};
    EXPECT_EQ(read.pages, expected);
    EXPECT_EQ(read.anchors.at(5), "part");

    // Without a map the folder is not a help folder, whatever its pages say.
    QFile::remove(dir.filePath("contexts.txt"));
    EXPECT_FALSE(platform::ui::ReadHelpContexts(dir.path()).found);
}

TEST_F(HelpServiceTest, F1OnAFieldWithoutAPageOfItsOwnOpensItsWindowsPage)
{
    QWidget window;
    platform::ui::setHelpContext(&window, 8);  // the loan calculator's page
    auto* rate = new QLineEdit(&window);
    platform::ui::setHelpContext(rate, 6070);  // a field context with no page of its own (days per year)
    auto* inner = new QWidget(&window);
    platform::ui::setHelpContext(inner, 301);  // a control with its own page
    auto* child = new QLineEdit(inner);
    EXPECT_EQ(HelpService::instance().topicContextOf(rate), 8);
    EXPECT_EQ(HelpService::instance().topicContextOf(child), 301);
    QWidget lonely;
    EXPECT_EQ(HelpService::instance().topicContextOf(&lonely), 0);
    // The rate, compounding and balance fields many windows share open the one page on common inputs.
    for (int shared : {13, 81, 1140}) {
        auto* field = new QLineEdit(&window);
        platform::ui::setHelpContext(field, shared);
        EXPECT_EQ(HelpService::instance().topicContextOf(field), shared);
        EXPECT_EQ(QFileInfo(HelpService::instance().topicFile(shared)).fileName(), "common_inputs.html") << shared;
    }
}

TEST_F(HelpServiceTest, TopicSearchFindsEveryWordWithoutRegardToCase)
{
    auto titles = [](const QString& query) {
        QStringList out;
        for (const auto& t : HelpService::instance().search(query))
            out << t.file;
        return out;
    };
    EXPECT_TRUE(titles("balloon").contains("balloon_payment.html"));
    EXPECT_TRUE(titles("BALLOON payment").contains("balloon_payment.html"));
    EXPECT_FALSE(titles("balloon zzqqxx").contains("balloon_payment.html"));
    EXPECT_TRUE(titles("   ").isEmpty());
    // Words of the markup are not words of the text.
    EXPECT_FALSE(titles("href").contains("index.html"));
}

TEST_F(HelpServiceTest, HelpAskedForInAModalDialogTakesInputBesideItAndOutlivesIt)
{
    QDialog dialog;
    QTextBrowser* seen = nullptr;
    QWidget* parentDuring = nullptr;
    QTimer::singleShot(0, [&] {
        HelpService::instance().showContext(8);
        seen = HelpService::instance().window();
        parentDuring = seen ? seen->parentWidget() : nullptr;
        dialog.reject();
    });
    dialog.exec();
    ASSERT_NE(seen, nullptr);
    // A window in the modal dialog's family is not blocked by it.
    EXPECT_EQ(parentDuring, &dialog);
    QApplication::processEvents();
    ASSERT_NE(HelpService::instance().window(), nullptr);
    EXPECT_EQ(HelpService::instance().window()->parentWidget(), nullptr);
    EXPECT_TRUE(HelpService::instance().window()->source().toString().endsWith("loan_calculator.html"));
}

}  // namespace
