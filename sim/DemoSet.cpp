#include "sim/DemoSet.h"

#include "sim/DemoLogger.h"
#include "sim/DemoState.h"
#include "sim/VirtualLogger.h"

#include <QDir>

std::optional<DemoSet> DemoSet::make(const QStringList& models, const QString& stateFolder, QString* error)
{
    if (!stateFolder.isEmpty() && !QDir().mkpath(stateFolder)) {
        *error = QStringLiteral("cannot create the folder %1").arg(stateFolder);
        return std::nullopt;
    }
    DemoSet set;
    for (qsizetype i = 0; i < models.size(); ++i) {
        const QString& model = models[i];
        // Several loggers of one model each get their own serial number and state file.
        const int instance = static_cast<int>(models.mid(0, i).count(model));
        // Their serial numbers step by 16 within a variant's block of 256.
        if (instance >= 16) {
            *error = QStringLiteral("at most 16 demo loggers of one model (%1)").arg(model);
            return std::nullopt;
        }
        Member member{makeDemoLogger(model, instance), {}};
        if (!member.logger) {
            *error = QStringLiteral("unknown demo model %1").arg(model);
            return std::nullopt;
        }
        if (!stateFolder.isEmpty()) {
            member.stateFile = demostate::filePath(stateFolder, model, instance);
            if (!demostate::load(*member.logger, member.stateFile, error))
                return std::nullopt;
        }
        set.members.push_back(std::move(member));
    }
    return set;
}

bool DemoSet::save(QString* error) const
{
    bool saved = true;
    for (const Member& member : members) {
        QString reason;
        if (!member.stateFile.isEmpty() && !demostate::save(*member.logger, member.stateFile, &reason) && saved) {
            *error = reason;
            saved = false;
        }
    }
    return saved;
}
