#include "gui/app/LanguageSwitch.h"

#include "gui/app/QtTranslations.h"
#include "gui/app/TMainForm.h"
#include "gui/app/TOptionsForm.h"
#include "gui/app/TpUserForm.h"
#include "gui/app/Translator.h"
#include "ui_TMainForm.h"
#include "ui_TOptionsForm.h"
// The form lives in gui/calibration; naming the header through a macro keeps uic's lookup to the
// form's own source file.
#define DORVAT_PUSER_FORM_UI <ui_TpUserForm.h>
#include DORVAT_PUSER_FORM_UI
#undef DORVAT_PUSER_FORM_UI

namespace {

bool applyEnglishFile(TMainForm& window)
{
    Translator translator;
    const QString path = Translator::findEnglishFile();
    if (path.isEmpty() || !translator.load(path))
        return false;
    if (TOptionsForm* options = window.optionsForm())
        options->clearInstructions();
    translator.apply(window.appWindows(), window.dictionary());
    return true;
}

// The texts the windows were built with, which are the Russian ones.
void restoreRussian(TMainForm& window)
{
    window.dictionary().buildDictionary();
    window.ui()->retranslateUi(&window);
    if (TOptionsForm* options = window.optionsForm())
        options->ui()->retranslateUi(options);
    if (TpUserForm* pUser = window.pUserForm())
        pUser->ui()->retranslateUi(pUser);
}

} // namespace

namespace language {

void apply(TMainForm& window, bool english)
{
    if (english) {
        if (!applyEnglishFile(window))
            return;
        qttranslations::use(QLocale::English);
    } else {
        restoreRussian(window);
        qttranslations::use(QLocale::Russian);
    }
    window.afterTranslation();
}

} // namespace language
