/*
 * Builds a main window, an about dialog and an options dialog, each holding one widget of every
 * kind a translation file addresses, then loads a fixture through Translator and applies it to
 * those windows and a Dictionary. Translated does both steps in its constructor, so each test only
 * reads results. apply runs even when load failed, which is how the bad-file test shows that
 * nothing changes. Further tests cover dictionary keys and encodings, repeated keys, multi-line
 * texts, the property names each widget kind accepts, and where findEnglishFile looks first.
 */
#include "core/text/Dictionary.h"
#include "gui/app/Translator.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// Fixture files are taken from the translation subfolder of the fixtures directory.
QString fixture(const char* name)
{
    return QStringLiteral(DORVAT_FIXTURES_DIR "/translation/") + QLatin1String(name);
}

// Found by its class name: the file calls it AboutForm.
class TAboutForm : public QDialog
{
    Q_OBJECT
};

// Small windows with one widget of each kind the translation file addresses.
struct Windows
{
    QMainWindow main;
    // These pointers are owned by their Qt parents inside main, about or options; the struct keeps
    // them only to check their texts.
    QLabel* status;
    QComboBox* kind;
    QListWidget* names;
    QGroupBox* langGroup;
    QRadioButton* english;
    QTreeWidget* tree;
    QTableWidget* grid;
    QTabWidget* pages;
    QMenu* data;
    QAction* getData;
    QPushButton* continueButton;
    QLabel* status2;
    QLineEdit* edit1;

    // Its object name, set below, differs from the file's name for it, so only the class name
    // TAboutForm can find it.
    TAboutForm about;
    QDialog options;
    QPlainTextEdit* memo1;
    QTextEdit* richMemo;
    QLabel* notice;
    QPlainTextEdit* memo2;

    Windows()
    {
        main.setObjectName(QStringLiteral("MainForm"));
        main.setWindowTitle(QStringLiteral("Конфигуратор"));
        auto* central = new QWidget(&main);
        auto* layout = new QVBoxLayout(central);
        main.setCentralWidget(central);
        // add puts each widget in the central layout, which makes it a child of the central widget
        // and so findable under main.
        auto* top = add<QWidget>(layout, "TopPan");
        // Parented to TopPan and not placed in the layout, so it sits one level deeper, which the
        // "nested label" case depends on.
        status = new QLabel(QStringLiteral("Готово"), top);
        status->setObjectName(QStringLiteral("status"));
        kind = add<QComboBox>(layout, "Kind");
        kind->addItems({QStringLiteral("Температура"), QStringLiteral("Влажность")});
        names = add<QListWidget>(layout, "Names");
        names->addItems({QStringLiteral("Первый"), QStringLiteral("Второй")});
        langGroup = add<QGroupBox>(layout, "LangGroup");
        // This button has no object name and no pointer; the file can reach it only through the
        // group.
        new QRadioButton(QStringLiteral("Русский"), langGroup);
        english = new QRadioButton(QStringLiteral("English"), langGroup);
        tree = add<QTreeWidget>(layout, "Tree");
        tree->setColumnCount(2);
        // A root with one child, two columns each: the file changes the child and the header and
        // leaves the root as it is.
        auto* parent = new QTreeWidgetItem(tree, {QStringLiteral("Корень"), QStringLiteral("1")});
        new QTreeWidgetItem(parent, {QStringLiteral("Узел"), QStringLiteral("2")});
        grid = add<QTableWidget>(layout, "Grid");
        // No header items are created here; the "table column" case expects column 1's header to
        // exist after translation.
        grid->setColumnCount(3);
        pages = add<QTabWidget>(layout, "PageControl1");
        // Created without a parent and reparented by addTab; the name TabSheet1 lets the file find
        // this tab by its page, while the second, unnamed page is reached by index.
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet1"));
        pages->addTab(sheet, QStringLiteral("Настройки"));
        pages->addTab(new QWidget, QStringLiteral("Таблица"));
        data = main.menuBar()->addMenu(QStringLiteral("Данные"));
        data->setObjectName(QStringLiteral("Data"));
        // Parented to main so a search of main's children finds it, not only the menu.
        getData = new QAction(QStringLiteral("Загрузить из прибора"), &main);
        getData->setObjectName(QStringLiteral("GetData"));
        data->addAction(getData);
        continueButton = add<QPushButton>(layout, "butt_continue");
        continueButton->setText(QStringLiteral("Продолжить"));
        status2 = add<QLabel>(layout, "status2");
        edit1 = add<QLineEdit>(layout, "Edit1");

        // The file's name for this dialog is not this object name.
        about.setObjectName(QStringLiteral("startWindow"));
        about.setWindowTitle(QStringLiteral("Стартовое окно"));

        options.setObjectName(QStringLiteral("OptionsForm"));
        auto* optionsLayout = new QVBoxLayout(&options);
        // Three lines that a CDATA block replaces as a whole.
        memo1 = add<QPlainTextEdit>(optionsLayout, "Memo1");
        memo1->setPlainText(QStringLiteral("Инструкция\nвторая строка\nтретья"));
        richMemo = add<QTextEdit>(optionsLayout, "RichMemo");
        richMemo->setPlainText(QStringLiteral("Строка"));
        notice = add<QLabel>(optionsLayout, "Notice");
        notice->setText(QStringLiteral("Примечание"));
        memo2 = add<QPlainTextEdit>(optionsLayout, "Memo2");
        // Three lines of which the file replaces only the second, by index.
        memo2->setPlainText(QStringLiteral("один\nдва\nтри"));
    }

    // Creates a W, names it and adds it to the layout; the layout takes ownership.
    template <class W>
    W* add(QVBoxLayout* layout, const char* name)
    {
        auto* widget = new W;
        widget->setObjectName(QLatin1String(name));
        layout->addWidget(widget);
        return widget;
    }

    // Order matches the order in which the windows are handed to apply.
    QList<QWidget*> all() { return {&main, &about, &options}; }
};

struct Translated
{
    Windows windows;
    Dictionary dict;
    bool loaded = false;

    explicit Translated(const QString& path)
    {
        Translator translator;
        // The result is stored, but apply runs whatever it is, so a failed load must leave
        // everything as it was.
        loaded = translator.load(path);
        translator.apply(windows.all(), dict);
    }
};

} // namespace

// Files with only a dictionary section: one spelled with different key case and one in cp1251. The
// last must give the Russian text decoded correctly, not garbled.
TEST(Translator, DictionarySectionTranslatesByKeyAndDetectsTheEncoding)
{
    struct Case
    {
        const char* file;
        const char16_t* notConnected;
    } const cases[] = {
        {"only_not_connected.xml", u"Not connected"},
        {"key_case.xml", u"Not connected"},
        {"cp1251.xml", u"Нет связи"},
    };
    for (const Case& c : cases) {
        Translated t(fixture(c.file));
        EXPECT_TRUE(t.loaded) << c.file;
        EXPECT_EQ(t.dict.not_connected, QString::fromUtf16(c.notConnected)) << c.file;
        // Entries the files do not name keep their Russian defaults.
        EXPECT_EQ(t.dict.reconnection, QStringLiteral("Переподключение")) << c.file;
        // Only the first seven characters are compared, so the rest of the message may change
        // freely.
        EXPECT_EQ(t.dict.startDelayError.left(7), QStringLiteral("Ошибка!")) << c.file;
        // A dictionary-only file leaves window captions untouched.
        EXPECT_EQ(t.windows.main.windowTitle(), QStringLiteral("Конфигуратор")) << c.file;
    }
}

TEST(Translator, RepeatedKeysLandOnTheFirstEntryAndBackslashNBreaksTheLine)
{
    Translated t(fixture("key_case.xml"));
    // The file repeats this key, and only its first entry is used.
    EXPECT_EQ(t.dict.left_y_axis, QStringLiteral("Left Y axis"));
    // The neighbouring key is not named in the file, so it keeps its default.
    EXPECT_EQ(t.dict.right_y_axis, QStringLiteral("Ось Y, справа"));
    // The two characters \n in the file become a real line break.
    EXPECT_EQ(t.dict.alldata_del, QStringLiteral("All data will be erased.\nContinue?"));
}

TEST(Translator, MissingOrMalformedFileChangesNothing)
{
    // A malformed file, a missing file and an empty path must all fail to load and change nothing.
    for (const QString& path : {fixture("malformed.xml"), fixture("no_such_file.xml"), QString()}) {
        Translated t(path);
        EXPECT_FALSE(t.loaded) << qPrintable(path);
        EXPECT_EQ(t.dict.not_connected, QStringLiteral("Не подключено"));
        EXPECT_EQ(t.windows.main.windowTitle(), QStringLiteral("Конфигуратор"));
        EXPECT_EQ(t.windows.status->text(), QStringLiteral("Готово"));
    }
}

TEST(Translator, CdataReplacesWholeTextAndIndexedLinesReplaceExistingOnes)
{
    // CDATA replaces a memo's whole text, while indexed lines replace only the lines they number.
    Translated t(fixture("memo_cdata.xml"));
    ASSERT_TRUE(t.loaded);
    const Windows& w = t.windows;
    EXPECT_EQ(w.options.windowTitle(), QStringLiteral("About the program"));
    EXPECT_EQ(w.memo1->toPlainText(), QStringLiteral("How to configure the logger\nThe name takes at most 20 characters."));
    EXPECT_EQ(w.richMemo->toPlainText(), QStringLiteral("Rich line one\nRich line two"));
    // A label's lines are joined with line breaks, just like a memo's.
    EXPECT_EQ(w.notice->text(), QStringLiteral("Notice, line A\nNotice, line B"));
    EXPECT_EQ(w.memo2->toPlainText(), QStringLiteral("один\nSecond line, translated\nтри"));
}

TEST(Translator, FilePropertyNamesReachEachWidgetKind)
{
    Translated t(fixture("widgets.xml"));
    ASSERT_TRUE(t.loaded);
    Windows& w = t.windows;
    // actual reads the widget's text at check time; expected is compared after conversion from
    // UTF-16.
    struct Case
    {
        const char* what;
        std::function<QString()> actual;
        const char16_t* expected;
    } const cases[] = {
        {"window caption", [&] { return w.main.windowTitle(); }, u"Configurator"},
        {"window by class name", [&] { return w.about.windowTitle(); }, u"Start window"},
        {"nested label", [&] { return w.status->text(); }, u"Ready"},
        {"hint", [&] { return w.status->toolTip(); }, u"Last operation"},
        {"combo item by index", [&] { return w.kind->itemText(1); }, u"Humidity"},
        {"other combo item", [&] { return w.kind->itemText(0); }, u"Температура"},
        {"list item", [&] { return w.names->item(0)->text(); }, u"First"},
        {"group caption", [&] { return w.langGroup->title(); }, u"Language"},
        {"radio group item", [&] { return w.english->text(); }, u"English (UK)"},
        {"tree node in display order", [&] { return w.tree->topLevelItem(0)->child(0)->text(0); }, u"Child"},
        {"tree sub-item", [&] { return w.tree->topLevelItem(0)->child(0)->text(1); }, u"Child value"},
        {"tree root untouched", [&] { return w.tree->topLevelItem(0)->text(0); }, u"Корень"},
        {"tree column", [&] { return w.tree->headerItem()->text(1); }, u"Value"},
        {"table column", [&] { return w.grid->horizontalHeaderItem(1)->text(); }, u"Time"},
        {"tab by page caption", [&] { return w.pages->tabText(0); }, u"Settings"},
        {"tab hint", [&] { return w.pages->tabToolTip(0); }, u"Logger settings"},
        {"tab by index", [&] { return w.pages->tabText(1); }, u"Table"},
        {"menu title", [&] { return w.data->title(); }, u"Data"},
        {"action caption", [&] { return w.getData->text(); }, u"Download from logger"},
        {"action hint", [&] { return w.getData->toolTip(); }, u"Reads every session"},
        {"action short-cut", [&] { return w.getData->shortcut().toString(QKeySequence::PortableText); }, u"Ctrl+D"},
        {"button text", [&] { return w.continueButton->text(); }, u"Continue"},
        {"\\n in a text", [&] { return w.status2->text(); }, u"first\nsecond"},
        {"placeholder", [&] { return w.edit1->placeholderText(); }, u"Type a name"},
        {"name is never changed", [&] { return w.edit1->objectName(); }, u"Edit1"},
        {"Qt's name of a text property, any case", [&] { return w.names->toolTip(); }, u"Two names"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual(), QString::fromUtf16(c.expected)) << c.what;

    // Numbers, booleans, enumerations and sets are no translations: only texts change.
    EXPECT_TRUE(w.continueButton->isEnabled());
    EXPECT_FALSE(w.status2->wordWrap());
    // A freshly built QLabel gives the default alignment to compare against.
    EXPECT_EQ(w.status2->alignment(), QLabel().alignment());
    EXPECT_EQ(w.status2->indent(), -1);
}

TEST(Translator, EnglishFileIsLookedForInTheCurrentDirectoryFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The working directory is changed for the lookup and restored before the checks.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // Before eng.xml exists in the new directory, the lookup must settle on some other place.
    const QString besideOrInstalled = Translator::findEnglishFile();
    QFile file(dir.filePath(QStringLiteral("eng.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An empty file is enough: only its presence is tested.
    file.close();
    const QString found = Translator::findEnglishFile();
    QDir::setCurrent(previous);

    // Canonical paths compare equal whether the lookup returned a relative or an absolute path.
    EXPECT_EQ(QFileInfo(found).canonicalFilePath(), QFileInfo(file.fileName()).canonicalFilePath());
    EXPECT_NE(QFileInfo(besideOrInstalled).canonicalFilePath(), QFileInfo(file.fileName()).canonicalFilePath());
}

#include "translator_test.moc"
