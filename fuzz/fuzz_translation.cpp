// The translation file (eng.xml), applied to the real windows offscreen the way the program does it
// after English is chosen and "continue" pressed on the start window: the file is loaded (from
// memory, as the program loads it once read), applied to every window and the dictionary, and the
// main window redoes what it built from dictionary texts. The windows are built once; before each
// input their texts and the dictionary are put back as they were, so every input starts from the
// same windows. An input whose hash falls in one of 256 slots also has the main window painted
// (painting costs more than the rest together, and which inputs paint stays fixed for replay).
#include "gui/app/AppSettings.h"
#include "gui/app/AppWindows.h"
#include "gui/app/TAboutForm.h"
#include "gui/app/TMainForm.h"
#include "gui/app/TOptionsForm.h"
#include "gui/app/Translator.h"
#include "core/text/Dictionary.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/WindowTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QPixmap>

namespace {

struct Run
{
    fuzz::ScratchFile englishFile{QStringLiteral("eng.xml")};
    AppWindows* windows = nullptr;
    const fuzz::WindowTexts* texts = nullptr;
    const fuzz::DictionaryTexts* dictionary = nullptr;
};
Run* run = nullptr;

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
    // not open an error box that waits for a click. It and the windows live until the process ends:
    // destroyed among the exit handlers they would outlive parts of Qt they still refer to.
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    run = new Run;
    // The program takes eng.xml, profiles.ini and report.ini from the current directory (so give
    // libFuzzer absolute paths).
    fuzz::require(QDir::setCurrent(run->englishFile.directory()), "scratch directory becomes current");
    // The user's own preferences and archive stay out of the run (the windows read the recent files
    // on every translation).
    qputenv("XDG_CONFIG_HOME", run->englishFile.directory().toLocal8Bit());
    qputenv("XDG_DATA_HOME", run->englishFile.directory().toLocal8Bit());

    // English chosen and "continue" pressed with an empty (so refused) file: the windows as every
    // input finds them. The file must exist here, or one beside the program would be taken instead.
    run->englishFile.write({});
    run->windows = new AppWindows{AppSettings{}};
    TMainForm& main = run->windows->mainForm();
    button(run->windows->aboutForm(), "LangEnglish").click();
    button(run->windows->aboutForm(), "butt_continue").click();
    fuzz::require(main.isVisible(), "the main window shows after continue");
    QCoreApplication::processEvents();
    run->texts = new fuzz::WindowTexts(main.appWindows());
    // The file was refused: the dictionary holds its Russian defaults.
    run->dictionary = new fuzz::DictionaryTexts(main.dictionary());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TMainForm& main = run->windows->mainForm();
    run->texts->restore();
    run->dictionary->restore();

    // The file's bytes as `load` reads them, without a file per input.
    Translator translator;
    if (translator.loadBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)))) {
        if (TOptionsForm* options = main.optionsForm())
            options->clearInstructions();
        translator.apply(main.appWindows(), main.dictionary());
    }
    main.afterTranslation();
    if (fuzz::inFirstSlot(data, size, 256)) {
        QCoreApplication::processEvents();
        fuzz::require(!main.grab().isNull(), "the main window paints");
    }
    return 0;
}
