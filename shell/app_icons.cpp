// Icons are found where the other program resources are: an explicit resource folder first, then beside
// the executable, then the installed share folder.
#include "shell/app_icons.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

namespace {

std::optional<QStringList>& pluginFoldersSetAside()
{
    static std::optional<QStringList> folders;
    return folders;
}

QString drawnAheadName(const QString& folder, const QString& baseName, int size)
{
    return folder + QLatin1Char('/') + baseName + QLatin1Char('-') + QString::number(size) + QStringLiteral(".pixels");
}

// A picture drawn ahead holds its pixels as the program draws with them, behind a header naming their
// layout: read, it needs no decoding. Decoding a dozen small PNG pictures took a fortieth of the start.
struct PixelsHeader {
    char magic[4] = {'T', 'L', 'Y', 'P'};
    quint32 width = 0;
    quint32 height = 0;
    quint32 format = QImage::Format_ARGB32_Premultiplied;
};
constexpr QImage::Format kPixelsFormat = QImage::Format_ARGB32_Premultiplied;

bool writePixels(const QImage& drawn, const QString& file)
{
    const QImage image = drawn.convertToFormat(kPixelsFormat);
    PixelsHeader header;
    header.width = static_cast<quint32>(image.width());
    header.height = static_cast<quint32>(image.height());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool ok = out.write(reinterpret_cast<const char*>(&header), sizeof header) == qint64(sizeof header);
    for (int y = 0; ok && y < image.height(); ++y)
        ok = out.write(reinterpret_cast<const char*>(image.constScanLine(y)), qint64(image.width()) * 4) ==
             qint64(image.width()) * 4;
    return out.flush() && ok;
}

// The picture of exactly side x side pixels, or a null picture (no file, another size or layout, cut short).
QPixmap readPixels(const QString& file, int side)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const qint64 bytes = qint64(side) * side * 4;
    if (in.size() != qint64(sizeof(PixelsHeader)) + bytes)
        return {};
    PixelsHeader header;
    const PixelsHeader expected;
    if (in.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header) ||
        std::memcmp(header.magic, expected.magic, sizeof header.magic) != 0 || header.width != quint32(side) ||
        header.height != quint32(side) || header.format != expected.format)
        return {};
    QImage image(side, side, kPixelsFormat);
    for (int y = 0; y < side; ++y)
        if (in.read(reinterpret_cast<char*>(image.scanLine(y)), qint64(side) * 4) != qint64(side) * 4)
            return {};
    return QPixmap::fromImage(std::move(image));
}

// An icon read from its file the first time it is drawn or measured. The main window hands out some fifty
// of them before it is shown, most of them in menus and bar groups a user has not opened yet; reading
// each drawing at once took a tenth of the start. The dozen it draws for its first picture are taken from
// pictures drawn ahead where they exist: reading and drawing those took another tenth.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(QString file) : file_(std::move(file)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        if (const QPixmap* ahead = drawnAhead(rect.size() * ratio, mode, state)) {
            painter->drawPixmap(rect, *ahead);
            return;
        }
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (const QPixmap* ahead = drawnAhead(size, mode, state))
            return ahead->size();
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (const QPixmap* ahead = drawnAhead(size, mode, state))
            return *ahead;
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (scale == 1.0)
            if (const QPixmap* ahead = drawnAhead(size, mode, state))
                return *ahead;
        return icon().pixmap(size, scale, mode, state);
    }
    // A drawing has no sizes of its own, as an icon over its file answers; said without reading it, since
    // a window system asks this of the program's icon when the main window is first shown.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {}; }
    bool isNull() override { return false; }  // made only for a file that exists
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    QIcon& icon()
    {
        if (!icon_) {
            // A drawing is read by the SVG plugin.
            PutImagePluginsBack();
            icon_ = QIcon(file_);
        }
        return *icon_;
    }
    // The picture drawn ahead for a square size in the normal state; the other states are worked out from
    // the drawing as before.
    const QPixmap* drawnAhead(const QSize& size, QIcon::Mode mode, QIcon::State state)
    {
        if (mode != QIcon::Normal || state != QIcon::Off || size.width() != size.height())
            return nullptr;
        const int side = size.width();
        if (std::find(std::begin(kDrawnAheadSizes), std::end(kDrawnAheadSizes), side) == std::end(kDrawnAheadSizes) &&
            std::find(std::begin(kProgramIconSizes), std::end(kProgramIconSizes), side) == std::end(kProgramIconSizes))
            return nullptr;
        auto it = ahead_.find(side);
        if (it == ahead_.end()) {
            // A picture of another size is left alone: the drawing is drawn instead.
            it = ahead_.insert(side, readPixels(DrawnAheadName(file_, side), side));
        }
        return it->isNull() ? nullptr : &*it;
    }

    QString file_;
    std::optional<QIcon> icon_;
    QHash<int, QPixmap> ahead_;  // by side; a null picture where none was drawn ahead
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
            icon = DeferredIcon(file);
            break;
        }
    }
    cache.insert(name, icon);
    return icon;
}

void SetImagePluginsAside()
{
    auto& folders = pluginFoldersSetAside();
    if (folders)
        return;
    folders = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
}

void PutImagePluginsBack()
{
    auto& folders = pluginFoldersSetAside();
    if (!folders)
        return;
    const QStringList back = std::move(*folders);
    folders.reset();
    QCoreApplication::setLibraryPaths(back);
}

QIcon DeferredIcon(const QString& svgFile) { return QIcon(new DeferredIconEngine(svgFile)); }

QString DrawnAheadName(const QString& svgFile, int side)
{
    const QFileInfo svg(svgFile);
    return drawnAheadName(svg.path(), svg.completeBaseName(), side);
}

bool DrawIconsAhead(const QString& svgFolder, const QString& pictureFolder)
{
    if (!QDir().mkpath(pictureFolder))
        return false;
    bool written = true;
    const QFileInfoList drawings = QDir(svgFolder).entryInfoList({QStringLiteral("*.svg")}, QDir::Files);
    for (const QFileInfo& drawing : drawings) {
        // Drawn by the icon engine the program draws its icons with, so the pixels are the ones it would draw.
        // Drawings with letters too: the two at a first start cost a twentieth of it to draw. Their letters
        // come out as in a program that has drawn nothing else yet, as at the start; later in a session a
        // drawing's letters could come out a few edge pixels lighter or darker, the picture keeps them as
        // at the start.
        const QIcon icon(drawing.filePath());
        std::vector<int> sides(std::begin(kDrawnAheadSizes), std::end(kDrawnAheadSizes));
        if (drawing.completeBaseName() == QLatin1String("tallyra"))
            sides.insert(sides.end(), std::begin(kProgramIconSizes), std::end(kProgramIconSizes));
        for (int side : sides)
            written = writePixels(icon.pixmap(side, side).toImage(),
                                  drawnAheadName(pictureFolder, drawing.completeBaseName(), side)) &&
                      written;
    }
    return written && !drawings.isEmpty();
}
