#include "gui/app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace qttranslations {

namespace {

constexpr const char* kTranslatorName = "qtTranslations";

QTranslator* installed(QCoreApplication& app)
{
    return app.findChild<QTranslator*>(QLatin1String(kTranslatorName), Qt::FindDirectChildrenOnly);
}

} // namespace

bool use(QLocale::Language language)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    if (QTranslator* previous = installed(*app)) {
        QCoreApplication::removeTranslator(previous);
        delete previous;
    }
    if (language == QLocale::English)
        return true;
    auto* translator = new QTranslator(app);
    translator->setObjectName(QLatin1String(kTranslatorName));
    // qtbase covers the message boxes and the file dialogs.
    if (!translator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace qttranslations
