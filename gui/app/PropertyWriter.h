#pragma once
// Writes translated texts into one window, widget or action. The translation file uses the property
// names of the original form library (Caption, Hint, Text, Lines, Items, Tabs, Columns, ...); they
// are mapped onto the Qt property of each widget kind. Qt's own names of text properties work as
// well (text, title, toolTip, ...).
//
// A translation file changes texts and nothing else: sizes, counts, geometry, colours, style
// sheets, flags and link targets are never written from it, so no file can crash or rearrange
// the windows. Menu short-cuts, given as text, are the one exception the file format has.
#include "core/text/TranslationNode.h"

#include <QString>

class QObject;

class PropertyWriter
{
public:
    explicit PropertyWriter(QObject* target) : target_(target) {}

    // Sets the property `name` from an attribute's text; false when the name matches nothing
    // writable or the value does not convert (only that attribute is skipped).
    bool writeAttribute(const QString& name, const QString& value) const;
    // Translates the list-like property that `element` names: a leading CDATA section replaces the
    // whole text, otherwise children with "Index" (and "Value", "Column", "Caption") replace entries
    // that exist. False when the target has no such property.
    bool writeElement(const TranslationNode& element) const;

    // The two characters \n become a line break.
    static QString unescape(QString text);

private:
    bool writeCaption(const QString& text) const;
    bool writeHint(const QString& text) const;
    bool writeText(const QString& text) const;
    bool writeTitle(const QString& text) const;
    bool writeQtProperty(const QString& name, const QString& value) const;
    bool writeString(const char* property, const QString& text) const;

    QObject* target_;
};
