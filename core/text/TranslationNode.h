#pragma once
// One element of a translation file, read completely before anything is applied, so a file that
// turns out to be malformed halfway changes nothing.
#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

struct TranslationNode
{
    struct Attribute
    {
        QString name;
        QString value;
    };

    QString name;
    QList<Attribute> attributes;
    std::vector<TranslationNode> children;
    // Set when the element's first content (whitespace aside) is a CDATA section: a whole-text value.
    bool hasCdata = false;
    QString cdata;

    // The value of the attribute `attributeName` (any case), or a null string.
    QString attribute(QStringView attributeName) const
    {
        for (const Attribute& a : attributes) {
            if (QStringView(a.name).compare(attributeName, Qt::CaseInsensitive) == 0)
                return a.value;
        }
        return {};
    }
};
