// Icons are found where the other program resources are: an explicit resource folder first, then beside
// the executable, then the installed share folder.
#include "shell/app_icons.h"

#include <optional>

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QStringList>

namespace {

// An icon read from its file the first time it is drawn or measured. The main window hands out some fifty
// of them before it is shown, most of them in menus and bar groups a user has not opened yet; reading
// each drawing at once took a tenth of the start.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(QString file) : file_(std::move(file)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }  // made only for a file that exists
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    QIcon& icon()
    {
        if (!icon_)
            icon_ = QIcon(file_);
        return *icon_;
    }

    QString file_;
    std::optional<QIcon> icon_;
};

}  // namespace

QIcon ProgramIconNamed(const QString& name)
{
    static QHash<QString, QIcon> cache;
    if (auto it = cache.constFind(name); it != cache.constEnd())
        return *it;
    QStringList bases;
    if (qEnvironmentVariableIsSet("TALLYRA_RESOURCE_DIR"))
        bases << qEnvironmentVariable("TALLYRA_RESOURCE_DIR");
    bases << QApplication::applicationDirPath() << QStringLiteral(TALLYRA_SHAREDIR);
    QIcon icon;
    for (const QString& base : bases) {
        const QString file = base + QStringLiteral("/icons/") + name + QStringLiteral(".svg");
        if (QFile::exists(file)) {
            icon = QIcon(new DeferredIconEngine(file));
            break;
        }
    }
    cache.insert(name, icon);
    return icon;
}
