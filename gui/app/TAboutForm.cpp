/*
 * Start window shown before the main window, which it hides while it is up. The user picks Russian
 * or English from texts built into this file. Continue stores that choice, applies the English
 * translation only when English is picked, shows the main window and hides this one. Exit and
 * closing this window both go through the main window's close, which ends the program.
 */
#include "gui/app/TAboutForm.h"

#include "gui/app/LanguageSwitch.h"
#include "gui/app/MakerSite.h"
#include "gui/app/TMainForm.h"
#include "ui_TAboutForm.h"

#include <QCloseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// One language's texts as UTF-8 literals. The array below is indexed by languageIndex, so row 0
// must stay Russian and row 1 English.
struct StartTexts
{
    const char* header;
    const char* info;
    const char* continueButton;
    const char* exitButton;
    const char* caption;
    const char* footer;
    const char* footer2;
};

// The start window's own texts per language; the translation file is not read until "Continue".
const StartTexts kStartTexts[] = {
    {"Программа  Dorvat v2.0",
     "Конфигурирование автономных измерителей-регистраторов Dorvat-M и работа с данными",
     "Продолжить", "Выход", "Стартовое окно",
     "Разработка и производство регистраторов Dorvat-M", "© Dorvat. Все права защищены."},
    {"Program  Dorvat v2.0",
     "\t       Configuration autonomous dataloggers Dorvat-M and work with data",
     "Continue", "Exit", "Start window",
     "Design and manufacture of Dorvat-M dataloggers", "© Dorvat. All rights reserved."},
};

// The picture strip: a calm gradient with a measured curve, drawn rather than shipped as a file.
QPixmap pictureStrip(QSize size)
{
    // The gradient fill below covers the whole pixmap, so its initial content never shows.
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, size.width(), 0);
    background.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    background.setColorAt(1, QColor(0x4a, 0x90, 0xc8));
    painter.fillRect(pixmap.rect(), background);

    painter.setPen(QPen(QColor(255, 255, 255, 40), 1));
    for (int x = 0; x < size.width(); x += 24)
        painter.drawLine(x, 0, x, size.height());
    for (int y = 0; y < size.height(); y += 16)
        painter.drawLine(0, y, size.width(), y);

    QPainterPath curve;
    for (int x = 0; x <= size.width(); x += 2) {
        const double t = double(x) / size.width();
        // The curve centres on 55% of the height: a slow wave of 1.3 periods across the width at
        // 25% amplitude, plus a ripple of 5 periods at 8%. It stays between 22% and 88% of the
        // height. At height 64 and x = 0 it starts at y = 35.2.
        const double y = size.height() * (0.55 - 0.25 * qSin(t * 2 * M_PI * 1.3) - 0.08 * qSin(t * 2 * M_PI * 5.0));
        if (x == 0)
            curve.moveTo(x, y);
        else
            curve.lineTo(x, y);
    }
    painter.setPen(QPen(QColor(255, 255, 255, 220), 2));
    painter.drawPath(curve);
    return pixmap;
}

} // namespace

TAboutForm::TAboutForm(TMainForm& mainForm, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::TAboutForm>()),
      mainForm_(mainForm)
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("AboutForm"));
    setFixedSize(478, 389);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    // The strip is drawn at the window's fixed width of 478, so a change to setFixedSize needs the
    // same width here.
    ui_->Image1->setPixmap(pictureStrip(QSize(478, 64)));
    ui_->LinkLabel1->setText(makersite::linkText());

    connect(ui_->LangRussian, &QRadioButton::clicked, this, &TAboutForm::chooseLanguage);
    connect(ui_->LangEnglish, &QRadioButton::clicked, this, &TAboutForm::chooseLanguage);
    connect(ui_->butt_continue, &QPushButton::clicked, this, &TAboutForm::continueToMainWindow);
    connect(ui_->butt_exit, &QPushButton::clicked, this, &TAboutForm::exitProgram);
    connect(ui_->LinkLabel1, &QLabel::linkActivated, this, &TAboutForm::openMakerSite);

    // The language chosen last time is offered first.
    if (mainForm_.preferences().language() == QLatin1String(language::kEnglish)) {
        ui_->LangEnglish->setChecked(true);
        // setChecked does not emit clicked, so the English texts are put in place by calling the
        // slot directly.
        chooseLanguage();
    }
}

TAboutForm::~TAboutForm() = default;

int TAboutForm::languageIndex() const
{
    return ui_->LangEnglish->isChecked() ? 1 : 0;
}

void TAboutForm::chooseLanguage()
{
    const StartTexts& texts = kStartTexts[languageIndex()];
    ui_->header->setText(QString::fromUtf8(texts.header));
    ui_->info->setText(QString::fromUtf8(texts.info));
    ui_->butt_continue->setText(QString::fromUtf8(texts.continueButton));
    ui_->butt_exit->setText(QString::fromUtf8(texts.exitButton));
    setWindowTitle(QString::fromUtf8(texts.caption));
    ui_->footer->setText(QString::fromUtf8(texts.footer));
    ui_->footer2->setText(QString::fromUtf8(texts.footer2));
}

void TAboutForm::continueToMainWindow()
{
    // Saved and ticked in the main window's language menu before anything else, so the choice
    // holds for the next start even for Russian, which needs no translation applied.
    mainForm_.rememberLanguage(languageIndex() == 1);
    // The windows are built in Russian.
    if (languageIndex() == 1)
        language::apply(mainForm_, true);
    mainForm_.show();
    // Hidden rather than closed: closeEvent would close the main window and end the program.
    hide();
}

void TAboutForm::exitProgram()
{
    mainForm_.close();
}

void TAboutForm::openMakerSite()
{
    makersite::open();
}

void TAboutForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The main window stays hidden as long as the start window is shown; Continue shows it again.
    mainForm_.hide();
}

void TAboutForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    // The main window's close asks about unsaved data and quits the program, so this window does
    // not end the program itself.
    mainForm_.close();
}
