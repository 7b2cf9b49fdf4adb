#include "tests/support/XlsxReadback.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimeZone>

namespace {

const char* const kScript = DORVAT_FIXTURES_DIR "/../support/xlsx_cells.py";

XlsxCell cellOf(const QJsonObject& o)
{
    XlsxCell cell;
    const QString kind = o.value(QLatin1String("kind")).toString();
    cell.format = o.value(QLatin1String("format")).toString();
    if (kind == QLatin1String("text")) {
        cell.kind = XlsxCell::Kind::Text;
        cell.text = o.value(QLatin1String("value")).toString();
    } else if (kind == QLatin1String("number")) {
        cell.kind = XlsxCell::Kind::Number;
        cell.number = o.value(QLatin1String("value")).toDouble();
    } else if (kind == QLatin1String("date")) {
        cell.kind = XlsxCell::Kind::Date;
        cell.date = QDateTime::fromString(o.value(QLatin1String("value")).toString(), Qt::ISODate);
        cell.date.setTimeZone(QTimeZone::utc());
    }
    return cell;
}

} // namespace

XlsxSheet readXlsx(const QString& path)
{
    XlsxSheet sheet;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QString::fromUtf8(kScript), path});
    if (!python.waitForFinished(300000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        sheet.error = QString::fromUtf8(python.readAllStandardError()) + python.errorString();
        return sheet;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(python.readAllStandardOutput(), &parseError);
    if (!doc.isObject()) {
        sheet.error = parseError.errorString();
        return sheet;
    }
    const QJsonObject root = doc.object();
    for (const QJsonValue& name : root.value(QLatin1String("sheets")).toArray())
        sheet.sheets << name.toString();
    sheet.rows = root.value(QLatin1String("rows")).toInt();
    sheet.columns = root.value(QLatin1String("columns")).toInt();
    const QJsonObject widths = root.value(QLatin1String("widths")).toObject();
    for (auto it = widths.begin(); it != widths.end(); ++it)
        sheet.widths.insert(it.key(), it.value().toDouble());
    const QJsonObject cells = root.value(QLatin1String("cells")).toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it)
        sheet.cells.insert(it.key(), cellOf(it.value().toObject()));
    sheet.ok = true;
    return sheet;
}
