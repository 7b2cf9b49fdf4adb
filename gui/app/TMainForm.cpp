#include "gui/app/TMainForm.h"

#include "core/files/InputFile.h"
#include "gui/app/FrozenHeaderRow.h"
#include "gui/app/GridLook.h"
#include "gui/app/LanguageSwitch.h"
#include "gui/app/Mnemonics.h"
#include "gui/app/PickerFormats.h"
#include "gui/app/ProgressDisplay.h"
#include "gui/app/QtFileDialogs.h"
#include "gui/app/QtMessageBoxes.h"
#include "gui/app/RememberedFolders.h"
#include "gui/app/ScrolledContent.h"
#include "gui/app/TOptionsForm.h"
#include "gui/app/TpUserForm.h"
#include "ui_TMainForm.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QUrl>

namespace {

// Header cells keep their text when a grid is refilled, so they are set once here and again
// after a language change.
void setCell(QTableWidget* grid, int row, int column, const QString& text)
{
    if (row >= grid->rowCount() || column >= grid->columnCount())
        return;
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(text);
}

void setHeaderRow(QTableWidget* grid, const QStringList& texts)
{
    for (int column = 0; column < texts.size(); ++column)
        setCell(grid, 0, column, texts[column]);
}

// The one local .dvt file a drag carries; empty for anything else.
QString droppedDataFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().first().isLocalFile())
        return {};
    const QString path = mime->urls().first().toLocalFile();
    return QFileInfo(path).suffix().compare(QLatin1String("dvt"), Qt::CaseInsensitive) == 0 ? path : QString();
}

} // namespace

TMainForm::TMainForm(const AppSettings& settings, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::TMainForm>()),
      settings_(settings),
      ownMessages_(std::make_unique<QtMessageBoxes>(this)),
      ownFileDialogs_(std::make_unique<QtFileDialogs>(this)),
      messages_(ownMessages_.get()),
      fileDialogs_(ownFileDialogs_.get()),
      rememberedFolders_(std::make_unique<RememberedFolders>(preferences_, ownFileDialogs_.get()))
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("MainForm"));
    // Below the size its contents need, the window scrolls instead of drawing them over each other.
    QWidget* content = takeCentralWidget();
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("windowScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(new ScrolledContent(content));
    setCentralWidget(scroll);
    gridlook::applyAll(this);
    frozenheader::freezeHeaderRow(*ui_->sessTable);
    pickerformats::applyAll(this);
    progress_ = std::make_unique<ProgressDisplay>(ui_->status, ui_->progress);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1);

    QTabWidget* pages = ui_->PageControl1;
    // Flat button-style tabs, 40 pixels high.
    pages->tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { height: 32px; padding: 0px 18px; margin: 4px 4px 4px 0px;"
        " border: 1px solid #b4b4b4; border-radius: 3px; background: #f3f3f3; }"
        "QTabBar::tab:selected { background: #ffffff; border-color: #4a7fb5; color: #1f4e79; }"
        "QTabBar::tab:hover:!selected { background: #e6eff9; }"));
    pages->setTabVisible(pages->indexOf(ui_->TabSheet5), false);
    pages->setTabVisible(pages->indexOf(ui_->TabSheet4), false);

    connect(ui_->N5, &QAction::triggered, this, &TMainForm::toggleTopBar);
    connect(ui_->N10, &QAction::triggered, this, &TMainForm::showInstructions);
    connect(ui_->N3, &QAction::triggered, this, &TMainForm::toggleReportSettings);
    connect(ui_->N6, &QAction::triggered, this, &TMainForm::toggleUserAdjustment);
    connect(ui_->N2, &QAction::triggered, this, &TMainForm::showOutputParameters);
    connect(ui_->m_exit, &QAction::triggered, this, &TMainForm::close);
    setAcceptDrops(true);
    buildRecentFilesMenu();
    buildLanguageMenu();
    baseTitle_ = windowTitle();

    restoreGeometry(preferences_.windowGeometry());
    buildWindow();
    languageMenu_->setTitle(dict_.language_menu);
    setUpKeyboard();
    Timer1->start();
}

TMainForm::~TMainForm() = default;

void TMainForm::buildWindow()
{
    // The dictionary is built by its constructor. The settings table's rows and layout, the report
    // settings table with report.ini, the profile list and the chart series holders are set up
    // here, in that order, by their pages.
    pressureSymbol_ = QStringLiteral("P");
    fillFixedHeaders();

    if (factoryMarkerPresent())
        ui_->PageControl1->setTabVisible(ui_->PageControl1->indexOf(ui_->TabSheet4), true);
    fitToScreen();
    arrangeForSize();
}

void TMainForm::setUpKeyboard()
{
    mnemonics::assign(*ui_->MainMenu1);
    // Items added by the pages, and texts set anew, get theirs when the menu opens.
    for (QMenu* menu : {ui_->DataMenu, ui_->Settings, ui_->HelpMenu})
        connect(menu, &QMenu::aboutToShow, menu, [menu] { mnemonics::assign(*menu); });
    // Tab leaves the session list for the next control instead of walking its cells.
    ui_->sessTable->setTabKeyNavigation(false);
    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages wherever the focus is.
    const auto turnPage = [this](int step) {
        QTabWidget* pages = ui_->PageControl1;
        for (int i = 1; i < pages->count(); ++i) {
            const int index = (pages->currentIndex() + step * i + pages->count()) % pages->count();
            if (pages->isTabVisible(index) && pages->isTabEnabled(index)) {
                pages->setCurrentIndex(index);
                return;
            }
        }
    };
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    connect(next, &QShortcut::activated, this, [turnPage] { turnPage(1); });
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    connect(previous, &QShortcut::activated, this, [turnPage] { turnPage(-1); });
    auto* previousAlt = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this);
    connect(previousAlt, &QShortcut::activated, this, [turnPage] { turnPage(-1); });
}

void TMainForm::fitToScreen()
{
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    // The available area rather than the whole desktop, so the window does not end under a task bar.
    const QRect desktop = screen->availableGeometry();
    const int bottom = desktop.y() + desktop.height();
    if (bottom < height())
        resize(width(), std::max(minimumHeight(), bottom - 30));
    // A large scale factor makes the window wider than the screen too; below its minimum the
    // content scrolls.
    if (desktop.width() < frameGeometry().width())
        resize(std::max(minimumWidth(), desktop.width() - (frameGeometry().width() - width())), height());
}

void TMainForm::fillFixedHeaders()
{
    setHeaderRow(ui_->infoTable, {QString(), dict_.ParamName, dict_.ParamVal});
    setHeaderRow(ui_->pTable, {QString(), dict_.ParamName, dict_.ParamVal});
    setHeaderRow(ui_->sessTable, {QStringLiteral("№"), dict_.begin_write, dict_.end_write, dict_.vals_count});
    setHeaderRow(ui_->gTable, {dict_._color, dict_._name, dict_._param, dict_._mark, dict_._unit});
    setHeaderRow(ui_->onlineTable, {dict_._time});
}

void TMainForm::setMessages(MessageSeam* messages)
{
    messages_ = messages ? messages : ownMessages_.get();
}

void TMainForm::setFileDialogs(FileDialogSeam* dialogs)
{
    fileDialogs_ = dialogs ? dialogs : ownFileDialogs_.get();
    rememberedFolders_->setDialogs(fileDialogs_);
}

FileDialogSeam& TMainForm::fileDialogs()
{
    return *rememberedFolders_;
}

void TMainForm::attachWindows(QWidget* aboutForm, TOptionsForm* optionsForm, TpUserForm* pUserForm)
{
    aboutForm_ = aboutForm;
    optionsForm_ = optionsForm;
    pUserForm_ = pUserForm;
}

QList<QWidget*> TMainForm::appWindows()
{
    QList<QWidget*> windows{this};
    for (QWidget* window : {aboutForm_, static_cast<QWidget*>(optionsForm_), static_cast<QWidget*>(pUserForm_)}) {
        if (window)
            windows << window;
    }
    return windows;
}

void TMainForm::showProgress(qint64 min, qint64 max, qint64 position, const QString& text)
{
    progress_->show(min, max, position, text);
}

void TMainForm::afterTranslation()
{
    // The settings table's rows and layout, the report settings table, the settings fill (with a
    // logger connected), report.ini and the per-model set-up are redone here by their pages, since
    // they copied dictionary texts when they were built.
    fillFixedHeaders();
    // The translation gave the window its caption anew, without the file.
    baseTitle_ = windowTitle();
    updateTitle();
    fillRecentFilesMenu();
    languageMenu_->setTitle(dict_.language_menu);
    mnemonics::assign(*ui_->MainMenu1);
    emit translationApplied();
}

bool TMainForm::confirmDataLoss()
{
    return !dataUnsaved_ || messages_->confirm(dict_.unsaved_data_question);
}

QString TMainForm::dataLossQuestion(const QString& question) const
{
    return dataUnsaved_ ? dict_.unsaved_data_note + QLatin1Char('\n') + question : question;
}

void TMainForm::setOpenFile(const QString& path)
{
    openFile_ = path;
    updateTitle();
}

void TMainForm::updateTitle()
{
    setWindowTitle(openFile_.isEmpty() ? baseTitle_
                                       : QStringLiteral("%1 \u2014 %2").arg(QFileInfo(openFile_).fileName(), baseTitle_));
    setWindowFilePath(openFile_);
}

void TMainForm::showSaved(const QString& path)
{
    showProgress(0, 0, 0, dict_.file_saved.arg(QDir::toNativeSeparators(QFileInfo(path).fileName())));
}

void TMainForm::buildRecentFilesMenu()
{
    recentFiles_ = new QMenu(ui_->DataMenu);
    recentFiles_->setObjectName(QStringLiteral("m_recent"));
    ui_->DataMenu->insertMenu(ui_->N123->menuAction(), recentFiles_);
    // Offered exactly when "Открыть файл" is.
    connect(ui_->m_openfile, &QAction::enabledChanged, recentFiles_->menuAction(), [this](bool enabled) {
        recentFiles_->menuAction()->setEnabled(enabled && !recentFiles_->isEmpty());
    });
    fillRecentFilesMenu();
}

void TMainForm::fillRecentFilesMenu()
{
    recentFiles_->setTitle(dict_.recent_files);
    recentFiles_->clear();
    const QStringList files = preferences_.recentFiles();
    for (int i = 0; i < files.size(); ++i) {
        // The digit is the item's mnemonic; an ampersand of the path must not become one.
        const QString text = QStringLiteral("&%1 %2").arg(i + 1).arg(
            QDir::toNativeSeparators(files[i]).replace(QLatin1Char('&'), QLatin1String("&&")));
        const QString file = files[i];
        connect(recentFiles_->addAction(text), &QAction::triggered, this, [this, file] { emit openFileRequested(file); });
    }
    recentFiles_->menuAction()->setEnabled(!files.isEmpty() && ui_->m_openfile->isEnabled());
}

void TMainForm::buildLanguageMenu()
{
    languageMenu_ = new QMenu(ui_->Settings);
    languageMenu_->setObjectName(QStringLiteral("m_language"));
    ui_->Settings->addMenu(languageMenu_);
    // Each language names itself, so either can be found whatever the current one is.
    auto* group = new QActionGroup(languageMenu_);
    russian_ = languageMenu_->addAction(QStringLiteral("&Русский"));
    russian_->setObjectName(QStringLiteral("m_russian"));
    english_ = languageMenu_->addAction(QStringLiteral("&English"));
    english_->setObjectName(QStringLiteral("m_english"));
    for (QAction* action : {russian_, english_}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    russian_->setChecked(true);
    connect(russian_, &QAction::triggered, this, [this] { switchLanguage(false); });
    connect(english_, &QAction::triggered, this, [this] { switchLanguage(true); });
}

void TMainForm::switchLanguage(bool english)
{
    language::apply(*this, english);
    rememberLanguage(english);
}

void TMainForm::rememberLanguage(bool english)
{
    (english ? english_ : russian_)->setChecked(true);
    FileProblem problem;
    reportPreferencesProblem(
        preferences_.setLanguage(QLatin1String(english ? language::kEnglish : language::kRussian), &problem), problem);
}

void TMainForm::addRecentFile(const QString& path)
{
    FileProblem problem;
    reportPreferencesProblem(preferences_.addRecentFile(QFileInfo(path).absoluteFilePath(), &problem), problem);
    fillRecentFilesMenu();
}

void TMainForm::removeRecentFile(const QString& path)
{
    FileProblem problem;
    reportPreferencesProblem(preferences_.removeRecentFile(path, &problem), problem);
    fillRecentFilesMenu();
}

void TMainForm::reportPreferencesProblem(bool written, const FileProblem& problem)
{
    if (written)
        return;
    // The file's name alone: the panel has room for the cause after it, not for a path.
    const QString text = dict_.settings_write_failed.arg(QFileInfo(problem.path).fileName() + QStringLiteral(": ")
                                                         + fileCauseText(problem, dict_));
    showProgress(0, 0, 0, text);
    // The clock panel may still cut it: the whole text is told once a run.
    if (!preferencesProblemTold_) {
        preferencesProblemTold_ = true;
        messages_->warning(text);
    }
}

bool TMainForm::factoryMarkerPresent()
{
    // Only a regular file counts; nothing is opened.
    return isRegularFile(QDir::current().filePath(QLatin1String(kFactoryMarker)));
}

void TMainForm::arrangeForSize()
{
    // The top bar keeps its described widths while the window has room for them and gives way,
    // the session list first, when it has not; below both minimums the window scrolls.
    // The window's own width: the scroll area's lags behind it inside a resize.
    const QMargins outer = ui_->centralLayout->contentsMargins();
    const QMargins inner = ui_->TopPanLayout->contentsMargins();
    const int frame = 2 * ui_->TopPan->frameWidth();
    const int room = width() - outer.left() - outer.right() - inner.left() - inner.right() - frame
                     - 2 * ui_->TopPanLayout->spacing();
    const int session = std::clamp(room - kInfoPanWidth, kMinSessionListWidth, kSessionListWidth);
    const int info = std::clamp(room - session, kMinInfoPanWidth, kInfoPanWidth);
    ui_->sessTable->setFixedWidth(session);
    ui_->infoPan->setFixedWidth(info);
}

void TMainForm::toggleTopBar()
{
    const bool show = ui_->TopPan->isHidden();
    ui_->TopPan->setVisible(show);
    ui_->N5->setChecked(show);
}

void TMainForm::showInstructions()
{
    if (!optionsForm_)
        return;
    optionsForm_->show();
    optionsForm_->raise();
    optionsForm_->activateWindow();
}

void TMainForm::toggleReportSettings()
{
    const bool show = ui_->opttable->isHidden();
    ui_->opttable->setVisible(show);
    ui_->N3->setChecked(show);
}

void TMainForm::toggleUserAdjustment()
{
    const bool show = ui_->useradjTable->isHidden();
    ui_->useradjTable->setVisible(show);
    ui_->N6->setChecked(show);
}

void TMainForm::showOutputParameters()
{
    if (!pUserForm_)
        return;
    pUserForm_->show();
    pUserForm_->raise();
    pUserForm_->activateWindow();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!confirmDataLoss()) {
        event->ignore();
        return;
    }
    // Nobody is left to read a message once the window is gone: a failed write costs only the size.
    if (isVisible())
        preferences_.setWindowGeometry(saveGeometry());
    // Closing the main window ends the program, whichever other windows are open.
    event->accept();
    QCoreApplication::quit();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    // The same rule as "Открыть файл": not while a logger is connected or busy.
    if (ui_->m_openfile->isEnabled() && !droppedDataFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    const QString path = droppedDataFile(event->mimeData());
    if (path.isEmpty() || !ui_->m_openfile->isEnabled())
        return;
    event->acceptProposedAction();
    emit openFileRequested(path);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    arrangeForSize();
}
