#include "core/config/SettingsRows.h"

#include "core/text/Dictionary.h"

#include <QList>

const QStringList& SettingsRows::keys()
{
    static const QStringList all{
        QStringLiteral("read"),  QStringLiteral("nm"),    QStringLiteral("tw"),      QStringLiteral("pr"),
        QStringLiteral("ts"),    QStringLiteral("sch"),   QStringLiteral("tbeg"),    QStringLiteral("tend"),
        QStringLiteral("ttbeg"), QStringLiteral("ttend"), QStringLiteral("ind"),     QStringLiteral("lhi"),
        QStringLiteral("thi"),   QStringLiteral("rhhi"),  QStringLiteral("tmhi"),    QStringLiteral("llo"),
        QStringLiteral("tlo"),   QStringLiteral("rhlo"),  QStringLiteral("tmlo"),    QStringLiteral("stdelay"),
        QStringLiteral("chprof"), QStringLiteral("save"), QStringLiteral("st"),
    };
    return all;
}

const QStringList& SettingsRows::scheduleKeys()
{
    static const QStringList schedule{QStringLiteral("sch"), QStringLiteral("tbeg"), QStringLiteral("tend"),
                                      QStringLiteral("ttbeg"), QStringLiteral("ttend")};
    return schedule;
}

void SettingsRows::registerSettingsRows(const Dictionary& d)
{
    // Captions of rows 2..23; "st" is registered last without a caption of its own, so the
    // state row shows the caption appended after "save".
    const QList<const QString*> captions{
        &d.DeviceName, &d.TypeWrite, &d.PeriodWrite, &d.Type_Start, &d.DayCycles, &d.DateStart,
        &d.DateEnd,    &d.TimeStart, &d.TimeEnd,     &d.Indication, &d.LimitHigh, &d._temperature,
        &d._humidity,  &d.MaxTime,   &d.LimitLow,    &d._temperature, &d._humidity, &d.MaxTime,
        &d.StartDelay, nullptr,      nullptr,        &d.SetStatus,
    };
    rowCaptions_.clear();
    rowCaptions_.append(QString());
    const QStringList& all = keys();
    for (qsizetype i = 0; i + 1 < all.size(); ++i) {
        rowIndex_.insert(all[i], static_cast<int>(rowCaptions_.size()));
        const QString* caption = captions[i];
        rowCaptions_.append(caption ? *caption : QString());
    }
    rowIndex_.insert(all.back(), static_cast<int>(rowCaptions_.size()));
}

QString SettingsRows::keyOf(int row) const
{
    for (auto it = rowIndex_.cbegin(); it != rowIndex_.cend(); ++it) {
        if (it.value() == row)
            return it.key();
    }
    return {};
}
