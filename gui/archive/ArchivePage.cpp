/*
 * Builds the archive tab from widgets laid out in two tab sections, the downloads list and the
 * history view, and wires buttons, edits and archive signals to slots that read the filter, query
 * the archive and fill the entry and audit models. Every action fetches the store anew from
 * ArchiveConnection::archive and turns any ArchiveProblem into dictionary text. That text goes to
 * the problem line when listing, and to an error message when opening, saving or deleting. The
 * list model is released when the connection is closing or a listing fails, so its query never
 * outlives its archive. Button states follow the selection, model resets and the main window's
 * open-file action.
 */
#include "gui/archive/ArchivePage.h"

#include "core/files/DataFileError.h"
#include "core/files/DataFileWriter.h"
#include "core/text/MessageSeam.h"
#include "gui/app/FileDialogSeam.h"
#include "gui/app/TMainForm.h"
#include "gui/archive/ArchiveConnection.h"
#include "gui/archive/ArchiveListModel.h"
#include "gui/archive/HistoryView.h"
#include "gui/archive/AuditLogModel.h"
#include "gui/monitor/MainFormUi.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A date edit at its minimum shows nothing and means "no limit".
const QDate kNoDate(2000, 1, 1);

// Makes a date edit whose minimum is kNoDate and whose special value text is blank, so a new edit
// shows empty and filter() reads it as no limit; setting the minimum date again removes the limit.
QDateEdit* dateEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setMinimumDate(kNoDate);
    // A single space rather than an empty string, because Qt shows no special value at all when
    // the special value text is empty.
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setDate(kNoDate);
    return edit;
}

// Sets the object name and hands the widget back, so each widget can be created, named and stored
// in one expression.
template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

ArchivePage::ArchivePage(TMainForm& window, ArchiveConnection& connection, QWidget* parent)
    : QWidget(parent), window_(window), connection_(connection)
{
    setObjectName(QStringLiteral("archivePage"));
    // Both models keep the window's dictionary by reference for their texts, so that dictionary
    // must outlive this page.
    model_ = new ArchiveListModel(window.dictionary(), this);
    serialLabel_ = new QLabel(this);
    serial_ = named(new QLineEdit(this), "archiveSerial");
    nameLabel_ = new QLabel(this);
    name_ = named(new QLineEdit(this), "archiveName");
    fromLabel_ = new QLabel(this);
    from_ = dateEdit(QStringLiteral("archiveFrom"), this);
    toLabel_ = new QLabel(this);
    to_ = dateEdit(QStringLiteral("archiveTo"), this);
    show_ = named(new QPushButton(this), "archiveShow");
    list_ = named(new QTableView(this), "archiveList");
    problem_ = named(new QLabel(this), "archiveProblem");
    open_ = named(new QPushButton(this), "archiveOpen");
    save_ = named(new QPushButton(this), "archiveSave");
    delete_ = named(new QPushButton(this), "archiveDelete");
    enabled_ = named(new QCheckBox(this), "archiveEnabled");
    locationLabel_ = new QLabel(this);
    location_ = named(new QLineEdit(this), "archiveLocation");
    apply_ = named(new QPushButton(this), "archiveApply");
    auditTitle_ = named(new QLabel(this), "archiveAuditTitle");
    auditModel_ = new AuditLogModel(window.dictionary(), this);
    auditList_ = named(new QTableView(this), "archiveAuditList");
    auditList_->setModel(auditModel_);
    auditList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auditList_->verticalHeader()->hide();
    auditList_->horizontalHeader()->setStretchLastSection(true);

    list_->setModel(model_);
    // One row at a time: currentEntry and deleteEntry read only the first selected row.
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    problem_->setWordWrap(true);
    problem_->hide();
    // Set before the toggled connection below, so showing the stored setting does not call
    // switchArchiving.
    enabled_->setChecked(connection.settings().enabled);
    location_->setText(connection.settings().location);

    auto* filterRow = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{serialLabel_, serial_, nameLabel_, name_, fromLabel_, from_,
                                                      toLabel_, to_, show_})
        filterRow->addWidget(w);
    filterRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(open_);
    buttons->addWidget(save_);
    buttons->addWidget(delete_);
    buttons->addStretch();
    auto* optionsRow = new QHBoxLayout;
    optionsRow->addWidget(enabled_);
    optionsRow->addSpacing(16);
    optionsRow->addWidget(locationLabel_);
    optionsRow->addWidget(location_, 1);
    optionsRow->addWidget(apply_);
    auto* downloads = new QWidget(this);
    auto* layout = new QVBoxLayout(downloads);
    layout->addLayout(filterRow);
    layout->addWidget(problem_);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    layout->addWidget(auditTitle_);
    layout->addWidget(auditList_, 1);
    layout->addLayout(optionsRow);
    history_ = new HistoryView(window, connection, this);
    // Calls through this page's own hook, read at each call, so a hook set after construction
    // still reaches the history view; an unset hook counts as not opened.
    history_->openDataFileBytes = [this](const QByteArray& bytes) { return openDataFileBytes && openDataFileBytes(bytes); };
    sections_ = named(new QTabWidget(this), "archiveSections");
    // Tab texts are set in retranslate by index, 0 and 1, which depends on this order of adding.
    sections_->addTab(downloads, {});
    sections_->addTab(history_, {});
    (new QVBoxLayout(this))->addWidget(sections_);
    // The loggers are read when the history is first shown, and anew each time.
    connect(sections_, &QTabWidget::currentChanged, this, [this](int index) {
        // Other tab switches leave the loggers as they are.
        if (sections_->widget(index) == history_)
            history_->reloadLoggers();
    });

    connect(show_, &QPushButton::clicked, this, &ArchivePage::showEntries);
    connect(serial_, &QLineEdit::returnPressed, this, &ArchivePage::showEntries);
    connect(name_, &QLineEdit::returnPressed, this, &ArchivePage::showEntries);
    connect(open_, &QPushButton::clicked, this, &ArchivePage::openEntry);
    connect(list_, &QTableView::doubleClicked, this, &ArchivePage::openEntry);
    connect(save_, &QPushButton::clicked, this, &ArchivePage::saveEntryToFile);
    connect(delete_, &QPushButton::clicked, this, &ArchivePage::deleteEntry);
    connect(apply_, &QPushButton::clicked, this, &ArchivePage::applyArchiveOptions);
    connect(enabled_, &QCheckBox::toggled, this, &ArchivePage::switchArchiving);
    // The selection model exists only once list_ has its model, so this connection must come after
    // setModel; giving the view another model would replace the selection model and drop this
    // connection.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ArchivePage::updateButtons);
    connect(model_, &QAbstractItemModel::modelReset, this, &ArchivePage::updateButtons);
    connect(&connection, &ArchiveConnection::entriesChanged, this, &ArchivePage::showEntries);
    // Drops the list's query before the archive under it closes.
    connect(&connection, &ArchiveConnection::closing, model_, &ArchiveListModel::release);
    // The open button's state depends on the main window's open-file action, so any change to that
    // action re-runs updateButtons.
    connect(window.ui()->m_openfile, &QAction::changed, this, &ArchivePage::updateButtons);
    connect(&window, &TMainForm::translationApplied, this, &ArchivePage::retranslate);
    // Sets all texts once now; the list has no columns yet, so the header refresh in retranslate
    // is skipped.
    retranslate();
    updateButtons();
}

void ArchivePage::retranslate()
{
    const Dictionary& d = window_.dictionary();
    serialLabel_->setText(d.archive_filter_serial);
    nameLabel_->setText(d.archive_filter_name);
    fromLabel_->setText(d.archive_filter_from);
    toLabel_->setText(d.archive_filter_to);
    show_->setText(d.archive_filter_show);
    open_->setText(d.archive_open);
    save_->setText(d.archive_export);
    delete_->setText(d.archive_delete);
    enabled_->setText(d.archive_enabled);
    locationLabel_->setText(d.archive_location);
    location_->setPlaceholderText(d.archive_location_hint);
    apply_->setText(d.archive_apply);
    sections_->setTabText(0, d.history_downloads_section);
    sections_->setTabText(1, d.history_section);
    auditTitle_->setText(d.audit_section);
    // Both models read header texts from the dictionary when asked, so this signal makes the views
    // ask again after a language change.
    emit auditModel_->headerDataChanged(Qt::Horizontal, 0, AuditLogModel::ColumnCount - 1);
    // With no columns, the range 0 to -1 would be invalid.
    if (model_->columnCount() > 0) {
        emit model_->headerDataChanged(Qt::Horizontal, 0, model_->columnCount() - 1);
        // The headers' new texts are wider or narrower than the old.
        list_->resizeColumnsToContents();
    }
}

// The serial number counts only when the trimmed text parses as unsigned: " 42 " gives 42, while
// "", "12a" or "-1" leave the serial number as ArchiveFilter has it. From starts at 00:00 and to
// ends at the day's last moment, so the same date in both covers that whole day.
ArchiveFilter ArchivePage::filter() const
{
    ArchiveFilter filter;
    bool ok = false;
    const uint serial = serial_->text().trimmed().toUInt(&ok);
    if (ok)
        filter.serialNumber = serial;
    filter.name = name_->text().trimmed();
    if (from_->date() != kNoDate)
        filter.from = from_->date().startOfDay();
    if (to_->date() != kNoDate)
        filter.to = to_->date().endOfDay();
    return filter;
}

// Empty text hides the line, so showProblemLine({}) clears any earlier problem.
void ArchivePage::showProblemLine(const QString& text)
{
    problem_->setText(text);
    problem_->setVisible(!text.isEmpty());
}

// Lists the entries first, then the audit writes under the same serial number and dates (the name
// does not apply to them). A failed listing releases the model and shows its problem; a failed
// audit read shows its problem but keeps the entries listed and the previous audit rows.
void ArchivePage::showEntries()
{
    ArchiveProblem problem;
    ArchiveStore* archive = connection_.archive(&problem);
    if (!archive || !model_->showEntries(*archive, filter(), &problem)) {
        model_->release();
        showProblemLine(archiveProblemText(problem, window_.dictionary()));
        return;
    }
    showProblemLine({});
    // Over the rows fetched so far: the first screenful or so.
    list_->resizeColumnsToContents();
    const ArchiveFilter chosen = filter();
    const std::optional<QList<AuditRecord>> writes =
        archiveaudit::list(*archive, AuditFilter{chosen.serialNumber, chosen.from, chosen.to}, &problem);
    if (!writes) {
        showProblemLine(archiveProblemText(problem, window_.dictionary()));
        return;
    }
    auditModel_->setRows(*writes);
    auditList_->resizeColumnsToContents();
}

// 0 means no selection, and every caller here treats id 0 as nothing chosen.
qint64 ArchivePage::currentEntry() const
{
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : model_->entryId(rows.first().row());
}

void ArchivePage::updateButtons()
{
    const bool chosen = currentEntry() != 0;
    // Opening replaces what is held, as "Открыть файл" does, and is offered when that is.
    open_->setEnabled(chosen && window_.ui()->m_openfile->isEnabled());
    // Saving and deleting need only a selected entry.
    save_->setEnabled(chosen);
    delete_->setEnabled(chosen);
}

void ArchivePage::openEntry()
{
    const qint64 id = currentEntry();
    // Checked again because a double click reaches this slot even while the button is disabled.
    if (!id || !open_->isEnabled())
        return;
    ArchiveProblem problem;
    ArchiveStore* archive = connection_.archive(&problem);
    // When there is no archive, archive() has already filled problem, so the message below
    // explains that case too.
    const std::optional<QByteArray> bytes = archive ? archive->dataFile(id, &problem) : std::nullopt;
    if (!bytes) {
        window_.messages().error(archiveProblemText(problem, window_.dictionary()));
        return;
    }
    // The connection notes the entry as held only when the hook reports the bytes opened.
    if (openDataFileBytes && openDataFileBytes(*bytes))
        connection_.noteHeldEntry(id, *bytes);
}

void ArchivePage::saveEntryToFile()
{
    const qint64 id = currentEntry();
    if (!id)
        return;
    ArchiveProblem problem;
    ArchiveStore* archive = connection_.archive(&problem);
    // The bytes are read before the dialog opens, so a failed read is reported before the user
    // picks a path.
    const std::optional<QByteArray> bytes = archive ? archive->dataFile(id, &problem) : std::nullopt;
    if (!bytes) {
        window_.messages().error(archiveProblemText(problem, window_.dictionary()));
        return;
    }
    FileDialogRequest request;
    // The dialog title is the button text without its dots: "Export..." becomes "Export".
    request.title = QString(window_.dictionary().archive_export).remove(QStringLiteral("..."));
    request.filter = QStringLiteral("dvt (*.dvt)");
    request.defaultSuffix = QStringLiteral("dvt");
    const QString path = window_.fileDialogs().saveFileName(request);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    DataFileProblem fileProblem;
    if (!writeDataFileBytes(path, *bytes, &fileProblem))
        window_.messages().error(dataFileProblemText(fileProblem, window_.dictionary()));
}

void ArchivePage::deleteEntry()
{
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const int row = rows.first().row();
    const qint64 id = model_->entryId(row);
    // Finds the column's position in kShown, which is its column in the model, and returns the
    // text the list shows there. Model and DownloadedAt are both in kShown, so the search always
    // finds them.
    const auto shown = [&](ArchiveStore::Column column) {
        const auto* at = std::find(std::begin(ArchiveListModel::kShown), std::end(ArchiveListModel::kShown), column);
        return model_->data(model_->index(row, int(at - std::begin(ArchiveListModel::kShown)))).toString();
    };
    // arg(id) fills %1, then the two-argument arg fills %2 and %3 with the model and download
    // time.
    const QString question = window_.dictionary().archive_delete_question.arg(id).arg(
        shown(ArchiveStore::Model), shown(ArchiveStore::DownloadedAt));
    if (!window_.messages().confirm(question))
        return;
    ArchiveProblem problem;
    ArchiveStore* archive = connection_.archive(&problem);
    if (!archive || !archive->remove(id, &problem)) {
        window_.messages().error(archiveProblemText(problem, window_.dictionary()));
        return;
    }
    // Lists again so the removed entry leaves the list.
    showEntries();
}

void ArchivePage::switchArchiving(bool enabled)
{
    // In force for this run even when it could not be kept (the failure is shown).
    connection_.setArchiving(enabled);
}

void ArchivePage::applyArchiveOptions()
{
    // Sends the checkbox and the trimmed location together, so applying also sets whether
    // downloads are archived.
    ArchiveSettings settings;
    settings.enabled = enabled_->isChecked();
    settings.location = location_->text().trimmed();
    connection_.applySettings(settings);
}
