// The shipped English file must reach every keyed dictionary entry and every captioned control of
// the four windows, and must not name keys or components that no longer exist.
#include "core/files/FileProblem.h"
#include "core/text/Dictionary.h"
#include "gui/app/AppSettings.h"
#include "gui/app/AppWindows.h"
#include "gui/app/TMainForm.h"
#include "gui/app/Translator.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTabWidget>
#include <QWidget>
#include <QXmlStreamReader>

namespace {

// The macro is pasted into the literal, so it must expand to a string literal; the path leads from
// the fixtures directory to the shipped data/eng.xml.
QString shippedFile()
{
    return QStringLiteral(DORVAT_FIXTURES_DIR "/../../data/eng.xml");
}

// Texts that read the same in English: a few names, numbers and dates, and links.
bool sameInEnglish(const QString& text)
{
    // Exact texts that count as already English.
    static const QStringList kSame{QStringLiteral("Excel"), QStringLiteral("English"), QStringLiteral("Dorvat-PT"),
                                   QStringLiteral("P")};
    // Matches texts with no letter at all, the empty text included, such as numbers and dates.
    static const QRegularExpression kNoLetters(QStringLiteral("^\\P{L}*$"));
    // A single anchor and nothing else: its caption may be anything without a '<'.
    static const QRegularExpression kLink(QStringLiteral("^<a href=\"[^\"]*\">[^<]*</a>$"));
    return kSame.contains(text) || kNoLetters.match(text).hasMatch() || kLink.match(text).hasMatch();
}

bool hasCyrillic(const QString& text)
{
    // Any Cyrillic character left in a translated text marks something the file missed.
    static const QRegularExpression kCyrillic(QStringLiteral("\\p{Cyrillic}"));
    return kCyrillic.match(text).hasMatch();
}

// Every on-screen text of the windows' named components, keyed by "window/component.property".
QMap<QString, QString> windowTexts(const QList<QWidget*>& windows)
{
    // Only these properties are read; a property an object lacks gives an invalid QVariant, which
    // the QString type test skips.
    static const char* const kProperties[] = {"text", "title", "toolTip", "statusTip", "whatsThis", "plainText",
                                              "placeholderText"};
    QMap<QString, QString> texts;
    for (QWidget* window : windows) {
        // Keys look like "MainForm/status.text", so the same component name in two windows stays
        // apart.
        const QString prefix = window->objectName() + QLatin1Char('/');
        // The window's title has an empty component part: "Name/.windowTitle".
        texts.insert(prefix + QStringLiteral(".windowTitle"), window->windowTitle());
        QList<QObject*> objects = window->findChildren<QObject*>();
        // findChildren does not return the window itself, so it is added to read its other text
        // properties under its own name.
        objects.prepend(window);
        for (QObject* object : objects) {
            const QString name = object->objectName();
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
                continue; // Qt's own parts and unnamed helpers are not addressable
            for (const char* property : kProperties) {
                const QVariant value = object->property(property);
                if (value.metaType().id() == QMetaType::QString)
                    texts.insert(prefix + name + QLatin1Char('.') + QLatin1String(property), value.toString());
            }
            // Tab captions and tab tips are not widget properties, so they are read by index as
            // ".tabN" and ".tabToolTipN".
            if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
                for (int i = 0; i < tabs->count(); ++i) {
                    texts.insert(prefix + name + QStringLiteral(".tab%1").arg(i), tabs->tabText(i));
                    texts.insert(prefix + name + QStringLiteral(".tabToolTip%1").arg(i), tabs->tabToolTip(i));
                }
            }
        }
    }
    return texts;
}

// Component names the file gives under each window, and the keys of its dictionary section.
struct FileNames
{
    // The key is the window element's name, as the file spells it.
    QMap<QString, QStringList> components; // window element -> component elements
    QStringList keys;
};

// Tracks the stack of open elements: depth 3 is a component under a window under the root, and
// depth 4 under StrTranslator is a dictionary entry whose Name attribute is its key. A file that
// will not open yields empty names, which the window count check then rejects.
FileNames namesIn(const QString& path)
{
    FileNames names;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return names;
    QXmlStreamReader xml(&file);
    QStringList open;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            open.append(xml.name().toString());
            // The StrTranslator element itself is also recorded here as a component; the caller
            // skips it.
            if (open.size() == 3)
                names.components[open[1]].append(open[2]);
            if (open.size() == 4 && open[2].compare(QLatin1String("StrTranslator"), Qt::CaseInsensitive) == 0)
                names.keys.append(xml.attributes().value(QLatin1String("Name")).toString());
        } else if (token == QXmlStreamReader::EndElement) {
            // Every end tag pops its start tag, so the depth always matches the element being
            // read.
            open.removeLast();
        }
    }
    return names;
}

// Matches the file's element against the window's object name or class name, ignoring case, with
// or without a leading T: "MainForm" finds class TMainForm. Returns nullptr when no window
// matches.
QWidget* windowFor(const QList<QWidget*>& windows, const QString& element)
{
    for (QWidget* window : windows) {
        for (const QString& name : {window->objectName(), QString::fromLatin1(window->metaObject()->className())}) {
            if (name.compare(element, Qt::CaseInsensitive) == 0
                || name.compare(QLatin1Char('T') + element, Qt::CaseInsensitive) == 0)
                return window;
        }
    }
    return nullptr;
}

} // namespace

class ShippedEnglishFile : public ::testing::Test
{
protected:
    // Each test builds the real windows afresh with default settings.
    AppWindows windows{AppSettings{}};
};

TEST_F(ShippedEnglishFile, TranslatesEveryKeyedEntryAndEveryCaptionedControl)
{
    const QList<QWidget*> all = windows.windows();
    Dictionary& dict = windows.mainForm().dictionary();
    // Captured before translation, so the texts can be compared key by key afterwards.
    const QMap<QString, QString> before = windowTexts(all);

    Translator translator;
    ASSERT_TRUE(translator.load(shippedFile()));
    translator.apply(all, dict);

    // A fresh dictionary holds the untranslated texts. Entry i is compared with entry i, which
    // relies on both registries listing their entries in the same order.
    const Dictionary russian;
    const auto& pairs = dict.registry().pairs();
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const QString& text = *pairs[i].text;
        EXPECT_NE(text, *russian.registry().pairs()[i].text) << "untranslated key " << qPrintable(pairs[i].key);
        // Differing from the original is not enough; no Cyrillic may remain either.
        EXPECT_FALSE(hasCyrillic(text)) << qPrintable(pairs[i].key) << ": " << qPrintable(text);
    }

    const QMap<QString, QString> after = windowTexts(all);
    int checked = 0;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // The language items name themselves in their own language, so either can be found.
        const bool languageItem = it.key().startsWith(QLatin1String("MainForm/m_russian."))
                               || it.key().startsWith(QLatin1String("MainForm/m_english."));
        // Empty texts, texts that are already English and the two language items cannot show
        // whether a translation happened, so they are skipped.
        if (it.value().isEmpty() || sameInEnglish(it.value()) || languageItem)
            continue;
        ++checked;
        const QString translated = after.value(it.key());
        EXPECT_NE(translated, it.value()) << "untranslated " << qPrintable(it.key()) << ": " << qPrintable(it.value());
        EXPECT_FALSE(hasCyrillic(translated)) << qPrintable(it.key()) << ": " << qPrintable(translated);
    }
    // A walk that found almost no texts would pass trivially; this bound makes it fail instead.
    EXPECT_GT(checked, 100); // the walk really saw the windows
}

TEST_F(ShippedEnglishFile, NamesOnlyKeysAndComponentsThatExist)
{
    const FileNames names = namesIn(shippedFile());
    // The file's four window elements, matching the windows' intended count.
    ASSERT_EQ(names.components.size(), 4);
    const Dictionary dict;
    for (const QString& key : names.keys)
        EXPECT_NE(dict.registry().find(key), nullptr) << "unknown key " << qPrintable(key);
    // Each key already exists, and the counts agree, so the file lists as many entries as the
    // registry.
    EXPECT_EQ(names.keys.size(), dict.registry().size());

    const QList<QWidget*> all = windows.windows();
    for (auto it = names.components.cbegin(); it != names.components.cend(); ++it) {
        QWidget* window = windowFor(all, it.key());
        ASSERT_NE(window, nullptr) << "unknown window " << qPrintable(it.key());
        for (const QString& component : it.value()) {
            // The dictionary section sits at the component level but is not a control.
            if (component.compare(QLatin1String("StrTranslator"), Qt::CaseInsensitive) == 0)
                continue;
            bool found = false;
            // The component may sit at any depth below the window, and its name is matched
            // ignoring case.
            for (QObject* object : window->findChildren<QObject*>())
                found = found || object->objectName().compare(component, Qt::CaseInsensitive) == 0;
            EXPECT_TRUE(found) << "unknown component " << qPrintable(it.key()) << "/" << qPrintable(component);
        }
    }
}

// The command line says why a file failed in the same English words as the window.
TEST_F(ShippedEnglishFile, FileCausesReadAsTheCommandLineSaysThem)
{
    Dictionary& dict = windows.mainForm().dictionary();
    Translator translator;
    ASSERT_TRUE(translator.load(shippedFile()));
    translator.apply(windows.windows(), dict);
    qsizetype count = 0;
    // The table of file causes and its length come back together; count is filled by the call.
    const FileCauseEntry* entries = fileCauseEntries(&count);
    for (qsizetype i = 0; i < count; ++i) {
        FileProblem problem;
        problem.cause = entries[i].cause;
        // Both a limit and a detail are set, so causes whose texts take these values build
        // complete sentences on both sides.
        problem.limit = 100;
        problem.detail = QStringLiteral("detail");
        // The text built from the translated dictionary must equal the fixed English wording used
        // on the command line.
        EXPECT_EQ(fileCauseText(problem, dict), fileCauseEnglish(problem)) << entries[i].key;
    }
}
