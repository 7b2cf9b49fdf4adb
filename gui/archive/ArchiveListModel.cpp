#include "gui/archive/ArchiveListModel.h"

#include "core/text/Dictionary.h"

#include <QLocale>
#include <QTimeZone>
#include <QSqlQuery>

ArchiveListModel::ArchiveListModel(const Dictionary& dict, QObject* parent) : QSqlQueryModel(parent), dict_(dict)
{
}

bool ArchiveListModel::showEntries(ArchiveStore& archive, const ArchiveFilter& filter, ArchiveProblem* problem)
{
    std::optional<QSqlQuery> query = archive.listQuery(filter, problem);
    if (!query) {
        release();
        return false;
    }
    setQuery(std::move(*query));
    return true;
}

void ArchiveListModel::release()
{
    // clear() would keep a fresh query of the same database driver, which dies with its archive;
    // the next clear() would then call into it. A query of no database holds nothing.
    setQuery(QSqlQuery());
}

QVariant ArchiveListModel::rawValue(int row, ArchiveStore::Column column) const
{
    // Not index(): that is bounded by the columns shown, and the list query has more.
    return QSqlQueryModel::data(createIndex(row, column));
}

qint64 ArchiveListModel::entryId(int row) const
{
    return rawValue(row, ArchiveStore::Id).toLongLong();
}

int ArchiveListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || QSqlQueryModel::columnCount() == 0 ? 0 : int(std::size(kShown));
}

QVariant ArchiveListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= int(std::size(kShown)))
        return {};
    const ArchiveStore::Column column = kShown[index.column()];
    const auto raw = [&](ArchiveStore::Column c) { return rawValue(index.row(), c); };
    if (role == Qt::TextAlignmentRole) {
        const bool number = column == ArchiveStore::Id || column == ArchiveStore::Serial || column == ArchiveStore::Sessions
                            || column == ArchiveStore::Records || column == ArchiveStore::Extends;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole)
        return {};
    const QVariant value = raw(column);
    switch (column) {
    case ArchiveStore::Model: {
        const QString variant = raw(ArchiveStore::Variant).toString();
        return variant.isEmpty() ? value.toString() : value.toString() + QLatin1Char('-') + variant;
    }
    case ArchiveStore::DownloadedAt:
        return QLocale().toString(QDateTime::fromMSecsSinceEpoch(value.toLongLong(), QTimeZone::utc()).toLocalTime(),
                                  QLocale::ShortFormat);
    case ArchiveStore::Sessions:
    case ArchiveStore::Records:
        return QLocale().toString(value.toLongLong());
    case ArchiveStore::Extends:
        return value.isNull() ? QString() : value.toString();
    default:
        return value.toString();
    }
}

QVariant ArchiveListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= int(std::size(kShown)))
        return QSqlQueryModel::headerData(section, orientation, role);
    switch (kShown[section]) {
    case ArchiveStore::Id: return QStringLiteral("№");
    case ArchiveStore::Serial: return dict_.archive_col_serial;
    case ArchiveStore::Model: return dict_.archive_col_model;
    case ArchiveStore::Name: return dict_.archive_col_name;
    case ArchiveStore::DownloadedAt: return dict_.archive_col_downloaded;
    case ArchiveStore::Sessions: return dict_.archive_col_sessions;
    case ArchiveStore::Records: return dict_.archive_col_records;
    case ArchiveStore::Host: return dict_.archive_col_host;
    case ArchiveStore::User: return dict_.archive_col_user;
    case ArchiveStore::Extends: return dict_.archive_col_extends;
    default: return {};
    }
}
