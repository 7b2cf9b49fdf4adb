#pragma once
// The archive's entries for the list: a model over the list query that fetches rows as the view
// shows them, so thousands of entries cost no widget per row and no up-front read.
#include "core/archive/ArchiveStore.h"

#include <QSqlQueryModel>

class Dictionary;

class ArchiveListModel : public QSqlQueryModel
{
    Q_OBJECT
public:
    // The columns shown, each a column of the list query.
    static constexpr ArchiveStore::Column kShown[] = {
        ArchiveStore::Id, ArchiveStore::Serial, ArchiveStore::Model,    ArchiveStore::Name, ArchiveStore::DownloadedAt,
        ArchiveStore::Sessions, ArchiveStore::Records, ArchiveStore::Host, ArchiveStore::User,
        ArchiveStore::Extends};

    ArchiveListModel(const Dictionary& dict, QObject* parent = nullptr);

    // Lists the entries of `archive` that pass `filter`; false (with `problem`) when the query fails.
    bool showEntries(ArchiveStore& archive, const ArchiveFilter& filter, ArchiveProblem* problem);
    // Drops the query (before its archive is closed).
    void release();

    qint64 entryId(int row) const;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant rawValue(int row, ArchiveStore::Column column) const;

    const Dictionary& dict_;
};
