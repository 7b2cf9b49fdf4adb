#pragma once
// The "Архив" tab: the archived downloads by logger and date, a filter by serial number, name and
// download dates, and per entry Open (as a data file is opened), Save to a .dvt file and Delete.
// Below them the writes to loggers (the audit trail) by the same filter, then the archive's options:
// whether every download is archived, and where the archive is. Beside that list, in a section of
// its own, the loggers' history (HistoryView).
#include <QWidget>
#include <functional>

class ArchiveConnection;
class ArchiveListModel;
class HistoryView;
class AuditLogModel;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TMainForm;
struct ArchiveFilter;

class ArchivePage : public QWidget
{
    Q_OBJECT
public:
    ArchivePage(TMainForm& window, ArchiveConnection& connection, QWidget* parent = nullptr);

    // Opens a data file's bytes as "Открыть файл" does; true when they are held now.
    std::function<bool(const QByteArray&)> openDataFileBytes;

    QTableView* list() const { return list_; }
    // The writes to loggers that pass the same serial number and dates.
    QTableView* auditList() const { return auditList_; }
    ArchiveListModel* model() const { return model_; }
    HistoryView& history() const { return *history_; }

public slots:
    void showEntries();         // "Показать", and after every change of the archive
    void openEntry();           // "Открыть" and a double click
    void saveEntryToFile();     // "Сохранить в файл..."
    void deleteEntry();         // "Удалить", after a question that defaults to No
    void applyArchiveOptions(); // "Применить": the archive's address
    void switchArchiving(bool enabled); // "Помещать каждую загрузку в архив", at once
    void retranslate();

private:
    ArchiveFilter filter() const;
    qint64 currentEntry() const;
    void showProblemLine(const QString& text);
    void updateButtons();

    TMainForm& window_;
    ArchiveConnection& connection_;
    ArchiveListModel* model_;
    QLabel* serialLabel_;
    QLineEdit* serial_;
    QLabel* nameLabel_;
    QLineEdit* name_;
    QLabel* fromLabel_;
    QDateEdit* from_;
    QLabel* toLabel_;
    QDateEdit* to_;
    QPushButton* show_;
    QTableView* list_;
    QLabel* problem_;
    QPushButton* open_;
    QPushButton* save_;
    QPushButton* delete_;
    QCheckBox* enabled_;
    QLabel* locationLabel_;
    QLineEdit* location_;
    QPushButton* apply_;
    QTabWidget* sections_;
    HistoryView* history_;
    QLabel* auditTitle_;
    AuditLogModel* auditModel_;
    QTableView* auditList_;
};
