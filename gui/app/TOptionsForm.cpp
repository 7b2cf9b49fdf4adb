#include "gui/app/TOptionsForm.h"

#include "gui/app/MakerSite.h"
#include "ui_TOptionsForm.h"

TOptionsForm::TOptionsForm(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), ui_(std::make_unique<Ui::TOptionsForm>())
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("OptionsForm"));
    setFixedSize(565, 646);
    ui_->LinkLabel1->setText(makersite::linkText());
    connect(ui_->LinkLabel1, &QLabel::linkActivated, this, &TOptionsForm::openMakerSite);
}

TOptionsForm::~TOptionsForm() = default;

void TOptionsForm::clearInstructions()
{
    ui_->Memo1->setPlainText(QString());
}

QString TOptionsForm::instructions() const
{
    return ui_->Memo1->toPlainText();
}

void TOptionsForm::openMakerSite()
{
    makersite::open();
}
