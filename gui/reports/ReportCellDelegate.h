#pragma once
// Editors of the report settings grid: the limits of rows 6..11 must be numbers (a refused entry
// keeps the old text and says so), the time window cells of rows 13 and 14 get a date-and-time
// editor.
#include <QStyledItemDelegate>
#include <cstdint>

class Dictionary;
class MessageSeam;

namespace reports {

// The time window cells (rows 13 and 14) keep their date and time as clock seconds under this
// role; the text only shows it in the user's locale and is never parsed back.
constexpr int kTimeValueRole = Qt::UserRole + 1;
QString timeCellText(std::int64_t clockSeconds);

class ReportCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    ReportCellDelegate(const Dictionary& dict, MessageSeam& messages, QObject* parent = nullptr);

    static bool isLimitCell(const QModelIndex& index);
    static bool isTimeCell(const QModelIndex& index);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The limit check on its own: true when `text` may go into the cell; else tells the user.
    bool acceptLimit(const QString& text) const;

private:
    const Dictionary& dict_;
    MessageSeam& messages_;
};

} // namespace reports
