#pragma once
// Texts from a translation file put into widgets that would otherwise read them as rich text.
// A translation changes what is shown, never where a link leads, which file an image is loaded
// from or how a widget looks: labels take the text as plain text, a link label keeps its own
// target and takes only the visible words, and a tooltip shows markup literally.
#include <QString>

class QLabel;

namespace safetext {

void setLabelText(QLabel& label, const QString& text);
// The tooltip (or "What's this") text that shows `text` as it is written.
QString literalToolTip(const QString& text);

} // namespace safetext
