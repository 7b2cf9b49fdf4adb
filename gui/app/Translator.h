#pragma once
// Applies the English translation file (eng.xml, read by TranslationFile) to the windows and the
// dictionary: the root's attributes to the application, each window element to the window of its
// name, its children to components and properties, "StrTranslator" to the dictionary.
#include "core/text/TranslationFile.h"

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
    bool load(const QString& path) { return file_.load(path); }
    // The same for a file's bytes already read.
    bool loadBytes(const QByteArray& bytes) { return file_.loadBytes(bytes); }
    bool isLoaded() const { return file_.isLoaded(); }

    // Applies the loaded file; does nothing when no file was loaded. Windows are matched by their
    // objectName or class name, with or without the leading "T" (MainForm, TMainForm).
    void apply(const QList<QWidget*>& windows, Dictionary& dict) const;

    // Only the dictionary texts, for output made without windows.
    void applyTexts(Dictionary& dict) const { file_.applyTexts(dict); }
    // The text the file gives `property` of component `component` on window `window` (names in any
    // case); empty when it gives none.
    QString componentText(QStringView window, QStringView component, QStringView property) const
    {
        return file_.componentText(window, component, property);
    }

    // See TranslationFile::findEnglishFile.
    static QString findEnglishFile() { return TranslationFile::findEnglishFile(); }

private:
    class ComponentIndex;
    void applyComponent(QObject* target, const TranslationNode& element, Dictionary& dict,
                        ComponentIndex& components, bool isWindow) const;

    TranslationFile file_;
};
