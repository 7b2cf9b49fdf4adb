#include "gui/app/TpUserForm.h"

#include "ui_TpUserForm.h"

#include <QRegularExpressionValidator>

TpUserForm::TpUserForm(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), ui_(std::make_unique<Ui::TpUserForm>())
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("pUserForm"));
    // The output range takes digits only.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    ui_->umin->setValidator(digits);
    ui_->umax->setValidator(digits);
}

TpUserForm::~TpUserForm() = default;
