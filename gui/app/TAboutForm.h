#pragma once
// The start window: language choice, "Продолжить" into the main window, "Выход".
#include <QWidget>
#include <memory>

namespace Ui {
class TAboutForm;
}
class TMainForm;

class TAboutForm : public QWidget
{
    Q_OBJECT
public:
    explicit TAboutForm(TMainForm& mainForm, QWidget* parent = nullptr);
    ~TAboutForm() override;

    Ui::TAboutForm* ui() const { return ui_.get(); }
    // 0 Russian, 1 English.
    int languageIndex() const;

public slots:
    void chooseLanguage();
    void continueToMainWindow();
    void exitProgram();
    void openMakerSite();

protected:
    void showEvent(QShowEvent* event) override;   // FormShow
    void closeEvent(QCloseEvent* event) override; // FormClose

private:

    std::unique_ptr<Ui::TAboutForm> ui_;
    TMainForm& mainForm_;
};
