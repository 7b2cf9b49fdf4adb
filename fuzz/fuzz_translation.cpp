// The translation file (eng.xml), applied to the real windows offscreen the way the program does it:
// the start window with English chosen and "continue" pressed, which loads the file from the
// current directory, applies it to every window and the dictionary and shows the main window, which
// is then painted once.
#include "gui/app/AppSettings.h"
#include "gui/app/AppWindows.h"
#include "gui/app/TAboutForm.h"
#include "gui/app/TMainForm.h"
#include "fuzz/FuzzSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QPixmap>

#include <memory>

namespace {

fuzz::ScratchFile* englishFile = nullptr;

QAbstractButton& button(QWidget& window, const char* name)
{
    auto* found = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    fuzz::require(found != nullptr, name);
    return *found;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QDir::tempPath().toLocal8Bit());
    // A plain application object: an exception escaping a handler must end the run as a finding,
    // not open an error box that waits for a click. It lives until the process ends: destroyed
    // among the exit handlers it would outlive parts of Qt it still refers to.
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    static fuzz::ScratchFile file(QStringLiteral("eng.xml"));
    englishFile = &file;
    // The program takes eng.xml, profiles.ini and report.ini from the current directory (so give
    // libFuzzer absolute paths).
    fuzz::require(QDir::setCurrent(file.directory()), "scratch directory becomes current");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    englishFile->write(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    {
        AppWindows windows{AppSettings{}};
        button(windows.aboutForm(), "LangEnglish").click();
        button(windows.aboutForm(), "butt_continue").click();
        fuzz::require(windows.mainForm().isVisible(), "the main window shows after continue");
        QCoreApplication::processEvents();
        const QPixmap shot = windows.mainForm().grab();
        fuzz::require(!shot.isNull(), "the main window paints");
    }
    QCoreApplication::processEvents();
    return 0;
}
