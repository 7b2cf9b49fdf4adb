#include "sim/DemoState.h"

#include "sim/VirtualLogger.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// A state holds a compressed 1 MiB memory and small images: anything much larger is no state.
constexpr qint64 kMaxStateFile = 4 * 1024 * 1024;

} // namespace

namespace demostate {

QString filePath(const QString& folder, const QString& model, int instance)
{
    const QString name = instance == 0 ? model : QStringLiteral("%1_%2").arg(model).arg(instance + 1);
    return QDir(folder).filePath(name + QStringLiteral(".state"));
}

bool load(VirtualLogger& logger, const QString& path, QString* error)
{
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > kMaxStateFile || !logger.restoreState(file.readAll())) {
        *error = QStringLiteral("%1 is not the saved state of this demo logger").arg(path);
        return false;
    }
    return true;
}

bool save(VirtualLogger& logger, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(logger.saveState()) < 0 || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace demostate
