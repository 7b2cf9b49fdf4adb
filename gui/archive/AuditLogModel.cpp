/*
 * Holds a list of audit records and shows each as one table row. Time, kind, result and headers
 * are formatted from the dictionary at each request rather than stored.
 */
#include "gui/archive/AuditLogModel.h"

#include "core/archive/AuditTexts.h"
#include "core/text/Dictionary.h"

#include <QLocale>

AuditLogModel::AuditLogModel(const Dictionary& dictionary, QObject* parent) : QAbstractTableModel(parent), d_(dictionary)
{
}

// The reset around the swap makes views drop every old row and index before the new rows appear.
void AuditLogModel::setRows(QList<AuditRecord> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int AuditLogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int AuditLogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AuditLogModel::data(const QModelIndex& index, int role) const
{
    // Answered before the validity check; serial numbers are right-aligned in every row.
    if (role == Qt::TextAlignmentRole && index.column() == Serial)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_.size())
        return {};
    const AuditRecord& r = rows_[index.row()];
    switch (index.column()) {
    // The stored time is shown in the machine's local zone, in the current locale's short format.
    case Time: return QLocale().toString(r.at.toLocalTime(), QLocale::ShortFormat);
    // A number rather than text, so the view shows it as a number.
    case Serial: return qint64(r.serialNumber);
    case Kind: return auditKindText(r.kind, d_);
    case Result: return auditResultText(r, d_);
    case User: return r.userName;
    case Host: return r.hostName;
    case Program: return r.program;
    case Change: return r.change;
    default: break;
    }
    return {};
}

QVariant AuditLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    switch (section) {
    case Time: return d_.audit_col_time;
    case Serial: return d_.archive_col_serial;
    case Kind: return d_.audit_col_kind;
    case Result: return d_.audit_col_result;
    case User: return d_.archive_col_user;
    case Host: return d_.archive_col_host;
    case Program: return d_.audit_col_program;
    case Change: return d_.audit_col_change;
    default: break;
    }
    return {};
}
