// Icons are found where the other program resources are: an explicit resource folder first, then beside
// the executable, then the installed share folder.
#include "shell/app_icons.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QStringList>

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
            icon = QIcon(file);
            break;
        }
    }
    cache.insert(name, icon);
    return icon;
}
