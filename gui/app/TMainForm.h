#pragma once
// The main window: top bar, the five tab pages and the main menu. It owns the program's texts
// (the dictionary) and knows the other three windows, which start-up creates after it.
#include "core/config/UserPreferences.h"
#include "core/text/Dictionary.h"
#include "gui/app/AppSettings.h"

#include <QList>
#include <QMainWindow>
#include <memory>

namespace Ui {
class TMainForm;
}
class FileDialogSeam;
class MessageSeam;
class ProgressDisplay;
class QMenu;
class RememberedFolders;
class QTimer;
class TOptionsForm;
class TpUserForm;

class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    // Name of the file whose presence in the current directory shows the factory page.
    static constexpr const char* kFactoryMarker = "5073605976.txt";

    explicit TMainForm(const AppSettings& settings, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The widgets of the window definition, for the handlers of the tab pages.
    Ui::TMainForm* ui() const { return ui_.get(); }
    Dictionary& dictionary() { return dict_; }
    const AppSettings& appSettings() const { return settings_; }
    // One-character name of the pressure channel in views and reports ("P" until report.ini says).
    const QString& pressureSymbol() const { return pressureSymbol_; }
    void setPressureSymbol(const QString& symbol) { pressureSymbol_ = symbol; }

    // Seams to the user; the defaults show real boxes and dialogs. Tests hand in scripted ones
    // (not owned; nullptr restores the default).
    MessageSeam& messages() { return *messages_; }
    // Every file dialog starts in the folder its kind was last left in.
    FileDialogSeam& fileDialogs();
    void setMessages(MessageSeam* messages);
    void setFileDialogs(FileDialogSeam* dialogs);

    // The windows created after this one; start-up hands them over once they exist.
    void attachWindows(QWidget* aboutForm, TOptionsForm* optionsForm, TpUserForm* pUserForm);
    TOptionsForm* optionsForm() const { return optionsForm_; }
    TpUserForm* pUserForm() const { return pUserForm_; }
    // Every window of the program, main window first: what a translation file addresses.
    QList<QWidget*> appWindows();

    // The connection monitor's tick (100 ms while searching) and the chart mouse throttle (1 ms).
    QTimer* timer1() const { return Timer1; }
    QTimer* timer2() const { return Timer2; }

    // Status text and gauge of the top bar; (0, 100, 0, "") resets the gauge.
    void showProgress(qint64 min, qint64 max, qint64 position, const QString& text);

    // Rebuilds what copied dictionary texts when it was laid out; run after a translation file.
    void afterTranslation();

    // Widths of the top bar's clock panel and session list with room enough, and the least they
    // give way to in a narrow window.
    static constexpr int kInfoPanWidth = 300;
    static constexpr int kSessionListWidth = 480;
    static constexpr int kMinInfoPanWidth = 160;
    static constexpr int kMinSessionListWidth = 200;
    static bool factoryMarkerPresent();

public slots:
    // Fits the top bar to the window's width (the grids follow the layouts by themselves).
    void arrangeForSize();
    void toggleTopBar();         // "Панель": show or hide the top bar
    void showInstructions();     // "О программе": the instructions window
    void toggleReportSettings(); // "Отчет": the report settings table
    void toggleUserAdjustment(); // "Юстировка": the user adjustment table
    void showOutputParameters(); // "Вых. параметры": the output-parameters window

    // What the user's configuration folder keeps for this user (language, window, folders, files).
    const UserPreferences& preferences() const { return preferences_; }
    RememberedFolders& rememberedFolders() { return *rememberedFolders_; }

    // Data held that is neither saved to a file nor archived: what a question guards.
    bool dataUnsaved() const { return dataUnsaved_; }
    void setDataUnsaved(bool unsaved) { dataUnsaved_ = unsaved; }
    // True to go on: nothing unsaved is held, or the user answered Yes to losing it.
    bool confirmDataLoss();
    // `question` with a note in front of it when unsaved data would go too.
    QString dataLossQuestion(const QString& question) const;
    // The file whose content is held, shown in the title; empty for none.
    void setOpenFile(const QString& path);
    const QString& openFile() const { return openFile_; }
    // A data file was opened or written: the recent files list takes it first.
    void addRecentFile(const QString& path);
    void removeRecentFile(const QString& path);
    // "Сохранено" with the file's name in the status text.
    void showSaved(const QString& path);
    // Keeps the language for the next start and ticks it in the "Язык" menu.
    void rememberLanguage(bool english);

signals:
    // Emitted by afterTranslation: pages that copied dictionary texts rebuild themselves.
    void translationApplied();
    // A data file chosen from the recent files or dropped onto the window.
    void openFileRequested(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildWindow();
    void fitToScreen();
    void fillFixedHeaders();
    void setUpKeyboard();
    void buildRecentFilesMenu();
    void buildLanguageMenu();
    void switchLanguage(bool english);
    void fillRecentFilesMenu();
    void updateTitle();
    void reportPreferencesProblem(bool written, const FileProblem& problem);

    std::unique_ptr<Ui::TMainForm> ui_;
    AppSettings settings_;
    Dictionary dict_;
    std::unique_ptr<MessageSeam> ownMessages_;
    std::unique_ptr<FileDialogSeam> ownFileDialogs_;
    MessageSeam* messages_;
    FileDialogSeam* fileDialogs_;
    std::unique_ptr<ProgressDisplay> progress_;
    QTimer* Timer1;
    QTimer* Timer2;

    QWidget* aboutForm_ = nullptr;
    TOptionsForm* optionsForm_ = nullptr;
    TpUserForm* pUserForm_ = nullptr;
    QString pressureSymbol_ = QStringLiteral("P");

    UserPreferences preferences_;
    std::unique_ptr<RememberedFolders> rememberedFolders_;
    QMenu* recentFiles_ = nullptr;
    QMenu* languageMenu_ = nullptr;
    QAction* russian_ = nullptr;
    QAction* english_ = nullptr;
    bool dataUnsaved_ = false;
    bool preferencesProblemTold_ = false;
    QString openFile_;
    // The window's caption without the file (it follows the language).
    QString baseTitle_;
};
