#pragma once
// The output parameters of the pressure model: name, unit, output range and symbol of the
// measured quantity.
#include <QWidget>
#include <memory>

namespace Ui {
class TpUserForm;
}

class TpUserForm : public QWidget
{
    Q_OBJECT
public:
    explicit TpUserForm(QWidget* parent = nullptr);
    ~TpUserForm() override;

    Ui::TpUserForm* ui() const { return ui_.get(); }

private:
    std::unique_ptr<Ui::TpUserForm> ui_;
};
