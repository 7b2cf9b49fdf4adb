#pragma once
// A cell edited from the keyboard alone, as a user does: the cell made current, F2 to open its
// editor, the keys typed into it, Enter to commit.
#include <QApplication>
#include <QTableWidget>
#include <QTest>

// Opens the editor of (row, column) with F2; the editor, or null when the focus went elsewhere.
inline QWidget* openWithF2(QTableWidget& table, int row, int column)
{
    table.setFocus();
    table.setCurrentCell(row, column);
    QTest::keyClick(&table, Qt::Key_F2);
    QCoreApplication::processEvents(); // the editor takes the focus
    return QApplication::focusWidget();
}

inline void typeAndCommit(QWidget* editor, const QString& keys)
{
    QTest::keyClicks(editor, keys);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}
