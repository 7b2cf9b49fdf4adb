#pragma once
// The English translation file (eng.xml), read whole before anything uses it, so a file that turns
// out to be malformed halfway changes nothing. The root element stands for the application, its
// children for the windows (names in any case), theirs for components and properties; the
// element "StrTranslator" under a window holds the dictionary texts as <item Name="key" Value="text"/>.
// Windows apply it through gui's Translator; output made without windows takes its texts here.
#include "core/text/TranslationNode.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

class Dictionary;

class TranslationFile
{
public:
    // Reads the whole file. A missing, unreadable, oversized or malformed file leaves it empty and
    // returns false; nothing is reported.
    bool load(const QString& path);
    // The same for a file's bytes already read.
    bool loadBytes(const QByteArray& bytes);
    bool isLoaded() const { return loaded_; }
    const TranslationNode& root() const { return root_; }

    // Only the dictionary texts, from every window's "StrTranslator".
    void applyTexts(Dictionary& dict) const;
    // The text the file gives `property` of component `component` on window `window` (names in any
    // case); empty when it gives none.
    QString componentText(QStringView window, QStringView component, QStringView property) const;

    // The texts of one "StrTranslator" element.
    static void applyDictionary(const TranslationNode& element, Dictionary& dict);
    // Names in the file match in any case; an empty name matches nothing.
    static bool sameName(const QString& a, QStringView b);
    // The two characters \n become a line break.
    static QString unescape(QString text);

    // Path of eng.xml: the current directory first, then beside the executable, then the installed
    // data directory. Empty when none of them has the file.
    static QString findEnglishFile();

private:
    TranslationNode root_;
    bool loaded_ = false;
};
