#pragma once
// Reads the English translation file (eng.xml) and applies it to the windows and the dictionary.
// The root element stands for the application, its children for the windows (matched by name in any
// case), theirs for components and properties; the element "StrTranslator" under a window holds the
// dictionary texts as <item Name="key" Value="text"/>.
#include "core/text/TranslationNode.h"

#include <QByteArray>
#include <QList>
#include <QString>

class Dictionary;
class QObject;
class QWidget;

class Translator
{
public:
    // Reads the whole file. A missing, unreadable, oversized or malformed file leaves the translator
    // empty and returns false; nothing is reported.
    bool load(const QString& path);
    // The same for a file's bytes already read.
    bool loadBytes(const QByteArray& bytes);
    bool isLoaded() const { return loaded_; }

    // Applies the loaded file; does nothing when no file was loaded. Windows are matched by their
    // objectName or class name, with or without the leading "T" (MainForm, TMainForm).
    void apply(const QList<QWidget*>& windows, Dictionary& dict) const;

    // Only the dictionary texts, for output made without windows (the command line's report).
    void applyTexts(Dictionary& dict) const;
    // The text the file gives `property` of component `component` on window `window` (names in any
    // case); empty when it gives none.
    QString componentText(QStringView window, QStringView component, QStringView property) const;

    // Path of eng.xml: the current directory first, then beside the executable, then the installed
    // data directory. Empty when none of them has the file.
    static QString findEnglishFile();

private:
    class ComponentIndex;
    void applyComponent(QObject* target, const TranslationNode& element, Dictionary& dict,
                        ComponentIndex& components, bool isWindow) const;
    static void applyDictionary(const TranslationNode& element, Dictionary& dict);

    TranslationNode root_;
    bool loaded_ = false;
};
