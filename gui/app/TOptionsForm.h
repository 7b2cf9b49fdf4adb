#pragma once
// The instructions window ("О программе"): how to use the program, and the maker's web site.
#include <QWidget>
#include <memory>

namespace Ui {
class TOptionsForm;
}

class TOptionsForm : public QWidget
{
    Q_OBJECT
public:
    explicit TOptionsForm(QWidget* parent = nullptr);
    ~TOptionsForm() override;

    Ui::TOptionsForm* ui() const { return ui_.get(); }
    // Leaves the memo with a single empty line, ready for the translated instructions.
    void clearInstructions();
    QString instructions() const;

private slots:
    void openMakerSite();

private:
    std::unique_ptr<Ui::TOptionsForm> ui_;
};
