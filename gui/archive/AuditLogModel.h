#pragma once
// The audit trail's rows for the "Архив" tab: time, logger, what was written, how it ended, by
// whom, where, with which program, and the change.
#include "core/archive/ArchiveAudit.h"

#include <QAbstractTableModel>

class Dictionary;

class AuditLogModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Time, Serial, Kind, Result, User, Host, Program, Change, ColumnCount };

    explicit AuditLogModel(const Dictionary& dictionary, QObject* parent = nullptr);

    void setRows(QList<AuditRecord> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const Dictionary& d_;
    QList<AuditRecord> rows_;
};
