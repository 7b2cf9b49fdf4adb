/*
 * Picks an editor from the row's settings key: a time edit, a date edit with a calendar, a combo
 * filled by the listItems callback, a number line edit, or a text line edit that filters
 * characters on the name row. Only cells in the value column that are not fixed get an editor.
 * setEditorData parses the cell text into the editor and setModelData formats it back; a combo
 * with no current item, or a limit left empty, leaves the cell unchanged. Three signals report the
 * outcome: listChosen after a list choice, nameRefused when an overlong name is replaced, and
 * commitData or closeEditor for the combo.
 */
#include "gui/config/SettingsCellDelegate.h"

#include "core/config/CellFormat.h"
#include "core/config/CellTime.h"
#include "core/config/DeviceNameRule.h"
#include "core/config/SettingsRows.h"
#include "gui/config/SettingsGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QLineEdit>
#include <QTimeEdit>
#include <QTimer>

namespace {

// A character the logger cannot keep is refused as it is typed (or pasted) instead of turning into
// "?" on the logger.
class StorableNameValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    // The cursor position is ignored. A single character that cannot be stored makes the whole
    // input Invalid, so the keystroke or paste is refused.
    State validate(QString& input, int&) const override
    {
        return DeviceNameRule::charactersStorable(input) ? Acceptable : Invalid;
    }
};

// A limit cell left empty gets back the value it showed: an empty limit is not a value, and a
// half-typed one must not be confused with the old one.
class LimitValidator final : public QDoubleValidator
{
public:
    // Standard notation refuses exponent forms such as "1e3".
    explicit LimitValidator(QObject* parent) : QDoubleValidator(parent)
    {
        setNotation(QDoubleValidator::StandardNotation);
    }
    // Qt calls fixup when editing ends on input that is not Acceptable. Empty input is not
    // Acceptable for a double validator, so it is replaced by the shown text.
    void fixup(QString& input) const override
    {
        if (input.trimmed().isEmpty())
            input = shown;
    }
    // Set by setEditorData before any typing starts.
    QString shown;
};

} // namespace

// A key missing from every list, the name row for example, gets a plain text editor.
SettingsCellDelegate::EditorKind SettingsCellDelegate::editorKind(const QString& key)
{
    static const QStringList time{QStringLiteral("pr"), QStringLiteral("ttbeg"), QStringLiteral("ttend"),
                                  QStringLiteral("tmhi"), QStringLiteral("tmlo")};
    static const QStringList date{QStringLiteral("tbeg"), QStringLiteral("tend")};
    static const QStringList list{QStringLiteral("tw"), QStringLiteral("ts"), QStringLiteral("st"),
                                  QStringLiteral("chprof")};
    static const QStringList number{QStringLiteral("thi"), QStringLiteral("tlo"), QStringLiteral("rhhi"),
                                    QStringLiteral("rhlo")};
    if (time.contains(key))
        return EditorKind::Time;
    if (date.contains(key))
        return EditorKind::Date;
    if (list.contains(key))
        return EditorKind::List;
    if (number.contains(key))
        return EditorKind::Float;
    return EditorKind::Text;
}

SettingsCellDelegate::SettingsCellDelegate(const SettingsRows& rows, QObject* parent)
    : ButtonCellDelegate(1, 1, parent)
    , rows_(rows)
{
}

QString SettingsCellDelegate::keyOf(const QModelIndex& index) const
{
    return rows_.keyOf(index.row());
}

QWidget* SettingsCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const
{
    // Returning nullptr keeps header and caption cells from being edited.
    if (isFixed(index) || index.column() != SettingsGrid::kValueColumn)
        return nullptr;
    const QString key = keyOf(index);
    switch (editorKind(key)) {
    case EditorKind::Time: {
        auto* edit = new QTimeEdit(parent);
        edit->setDisplayFormat(cellformat::timeFormat());
        return edit;
    }
    case EditorKind::Date: {
        auto* edit = new QDateEdit(parent);
        edit->setDisplayFormat(cellformat::editorDateFormat());
        edit->setCalendarPopup(true);
        return edit;
    }
    case EditorKind::List: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(false);
        // When listItems is unset, the combo opens with no items.
        if (listItems)
            combo->addItems(listItems(key));
        // activated fires for any choice the user makes, even the current item. The text is read
        // first, then the data is committed and the editor closed, and listChosen comes last.
        connect(combo, &QComboBox::activated, this, [this, combo, key](int item) {
            // createEditor is const, but emitting the delegate's own signals needs a non-const
            // object.
            auto* self = const_cast<SettingsCellDelegate*>(this);
            const QString text = combo->itemText(item);
            emit self->commitData(combo);
            emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
            emit listChosen(key, item, text);
        });
        // A list cell is a choice, not a text: open it right away.
        QTimer::singleShot(0, combo, [combo] {
            if (combo->isVisible())
                combo->showPopup();
        });
        return combo;
    }
    case EditorKind::Float: {
        auto* edit = new QLineEdit(parent);
        edit->setValidator(new LimitValidator(edit));
        edit->setMaxLength(SettingsGrid::kMaxTypedLength);
        return edit;
    }
    case EditorKind::Text: {
        auto* edit = new QLineEdit(parent);
        edit->setMaxLength(SettingsGrid::kMaxTypedLength);
        if (index.row() == SettingsRows::kNameRow)
            edit->setValidator(new StorableNameValidator(edit));
        return edit;
    }
    }
    return nullptr;
}

void SettingsCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* time = qobject_cast<QTimeEdit*>(editor)) {
        // Text that does not parse opens the editor at 00:00:00.
        const std::optional<int> seconds = CellTime::secondsOfDay(text);
        time->setTime(QTime::fromMSecsSinceStartOfDay(seconds.value_or(0) * 1000));
    } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        // A date that does not parse opens the editor on today.
        date->setDate(CellTime::date(text).value_or(QDate::currentDate()));
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Text not found in the list gives index -1, which leaves no current item, so setModelData
        // writes nothing.
        combo->setCurrentIndex(combo->findText(text));
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // validator() returns a const pointer; the cast lets fixup know the value to restore.
        if (auto* limit = dynamic_cast<const LimitValidator*>(edit->validator()))
            const_cast<LimitValidator*>(limit)->shown = text;
        // A name longer than kMaxNameLength opens as kDefaultName, which keeps the editor within a
        // length the logger can hold.
        const bool longName = index.row() == SettingsRows::kNameRow && text.size() > kMaxNameLength;
        edit->setText(longName ? QString::fromLatin1(kDefaultName) : text);
    }
}

void SettingsCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const
{
    QString text;
    if (auto* time = qobject_cast<QTimeEdit*>(editor)) {
        // Formatted with the default locale, in the same format the time editor displays.
        text = QLocale().toString(time->time(), cellformat::timeFormat());
    } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        text = cellformat::date(date->date());
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->currentIndex() < 0)
            return;
        text = combo->currentText();
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        text = edit->text();
        // fixup may already have put the old text back; an empty field that still gets here writes
        // nothing.
        if (dynamic_cast<const LimitValidator*>(edit->validator()) && text.trimmed().isEmpty())
            return; // the cell keeps the value it showed
        // A name that is still too long, from a paste for example, is stored as kDefaultName and
        // reported through nameRefused.
        if (index.row() == SettingsRows::kNameRow && text.size() > kMaxNameLength) {
            text = QString::fromLatin1(kDefaultName);
            emit nameRefused();
        }
    } else {
        // An editor of any other type writes nothing.
        return;
    }
    model->setData(index, text, Qt::EditRole);
}
