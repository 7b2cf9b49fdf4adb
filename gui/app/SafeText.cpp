#include "gui/app/SafeText.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace safetext {

namespace {

// The first link target of a label's current text; empty when the label shows no link.
QString linkTarget(const QLabel& label)
{
    if (label.textFormat() == Qt::PlainText)
        return {};
    static const QRegularExpression href(QStringLiteral(R"(<a\s[^>]*href\s*=\s*["']([^"']*)["'])"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = href.match(label.text());
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

void setLabelText(QLabel& label, const QString& text)
{
    const QString target = linkTarget(label);
    if (target.isEmpty()) {
        label.setTextFormat(Qt::PlainText);
        label.setText(text);
        return;
    }
    // Only the words of the link: any markup of the file (its own link, an image) is dropped.
    const QString words = QTextDocumentFragment::fromHtml(text).toPlainText().trimmed();
    label.setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), words.toHtmlEscaped()));
}

QString literalToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<qt>") + text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"))
           + QStringLiteral("</qt>");
}

} // namespace safetext
