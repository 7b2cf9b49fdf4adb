#pragma once
// Column 2 of the settings table addressed by row key: texts, check boxes, row visibility and the
// cell buttons. Programmatic changes are not reported as user edits (see userEditsBlocked).
#include "core/config/ProfileCells.h"
#include "core/config/SettingsRows.h"

#include <QString>

class QTableWidget;
class QTableWidgetItem;

class SettingsGrid
{
public:
    static constexpr int kCaptionColumn = 1;
    static constexpr int kValueColumn = 2;
    static constexpr int kMaxTypedLength = 19;
    // Keys of the rows whose value cell is a check box.
    static const QStringList& checkBoxKeys();

    SettingsGrid(QTableWidget& table, const SettingsRows& rows);

    QTableWidget& table() const { return table_; }
    const SettingsRows& rows() const { return rows_; }

    QString text(const QString& key) const;
    void setText(const QString& key, const QString& text);
    bool isChecked(const QString& key) const;
    void setChecked(const QString& key, bool checked);
    // A cell of column `column` in `row`, created when missing.
    QTableWidgetItem* cell(int row, int column);

    void showRow(const QString& key);
    void hideRow(const QString& key);
    void showRows(const QStringList& keys);
    void hideRows(const QStringList& keys);
    bool isRowHidden(const QString& key) const;
    void showAllRows();

    // A button drawn in column 2 of the row (see ButtonCellDelegate). With `listArrow` the cell
    // keeps its drop-down list editor beside the button; otherwise it opens no editor.
    void addButton(const QString& key, const QString& text, bool listArrow = false);
    QString buttonText(const QString& key) const;

    // The cells that a profile keeps.
    ProfileCells profileCells() const;
    void setProfileCells(const ProfileCells& cells);

    // Closes an open editor without losing what was typed into it.
    void commitOpenEditor();
    void closeOpenEditor();

    // True while the program itself changes cells: item changes are not the user's then.
    bool userEditsBlocked() const { return blocked_ > 0; }
    class Block
    {
    public:
        explicit Block(SettingsGrid& grid) : grid_(grid) { ++grid_.blocked_; }
        ~Block() { --grid_.blocked_; }
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;

    private:
        SettingsGrid& grid_;
    };

private:
    QTableWidgetItem* valueCell(const QString& key) const;

    QTableWidget& table_;
    const SettingsRows& rows_;
    int blocked_ = 0;
};
