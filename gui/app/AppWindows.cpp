#include "gui/app/AppWindows.h"

#include "gui/app/TAboutForm.h"
#include "gui/app/TMainForm.h"
#include "gui/app/TOptionsForm.h"
#include "gui/app/TpUserForm.h"

AppWindows::AppWindows(const AppSettings& settings)
{
    mainForm_ = std::make_unique<TMainForm>(settings);
    aboutForm_ = std::make_unique<TAboutForm>(*mainForm_);
    optionsForm_ = std::make_unique<TOptionsForm>();
    pUserForm_ = std::make_unique<TpUserForm>();
    mainForm_->attachWindows(aboutForm_.get(), optionsForm_.get(), pUserForm_.get());
    aboutForm_->show();
}

AppWindows::~AppWindows() = default;

QList<QWidget*> AppWindows::windows() const
{
    return {mainForm_.get(), aboutForm_.get(), optionsForm_.get(), pUserForm_.get()};
}
