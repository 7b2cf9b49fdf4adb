#include "gui/app/DorvatApplication.h"

#include "gui/app/QtMessageBoxes.h"
#include "gui/app/QtTranslations.h"

#include <exception>

DorvatApplication::DorvatApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("dorvat"));
    setApplicationVersion(QStringLiteral(DORVAT_VERSION));
    // The interface starts in Russian; the start window switches to English when asked.
    qttranslations::use(QLocale::Russian);
}

bool DorvatApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        QtMessageBoxes(activeWindow()).error(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        QtMessageBoxes(activeWindow()).error(QStringLiteral("Unknown error"));
    }
    return false;
}
