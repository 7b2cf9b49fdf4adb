#include "sim/DemoState.h"

#include "sim/VirtualLogger.h"

#include "core/files/InputFile.h"
#include "core/files/OutputFile.h"

#include <QDir>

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
    FileProblem problem;
    const std::optional<QByteArray> bytes = readInputFile(path, kMaxStateFile, &problem);
    if (!bytes && problem.cause == FileCause::NotFound)
        return true;
    if (!bytes) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, fileCauseEnglish(problem));
        return false;
    }
    if (!logger.restoreState(*bytes)) {
        *error = QStringLiteral("%1 is not the saved state of this demo logger").arg(path);
        return false;
    }
    return true;
}

bool save(VirtualLogger& logger, const QString& path, QString* error)
{
    OutputFile file(path);
    if (!file.open() || !file.write(logger.saveState()) || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace demostate
