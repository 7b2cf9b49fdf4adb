#pragma once
// The logic of the output-parameters window TpUserForm ("PT"): name, unit, output range and
// pressure symbol, written into the logger's block and report.ini.
#include <QObject>
#include <cstdint>
#include <functional>
#include <vector>

class CalibrationLink;
class TMainForm;
class TpUserForm;

class OutputParameters : public QObject
{
    Q_OBJECT
public:
    OutputParameters(TMainForm& window, TpUserForm& form, CalibrationLink& link, QObject* parent = nullptr);

    // After a save or reset: the user adjustment grid is rebuilt here (set by the wiring).
    std::function<void()> rebuildUserTable;

    // The user's report.ini.
    static QString reportIniPath();

public slots:
    // FormShow: the fields from the "PT" image and the pressure symbol.
    void showCurrentValues();
    void saveChanges();     // "Сохранить"
    void resetToDefaults(); // "Сбросить"

signals:
    // The pressure channel's name, unit or symbol changed: the views set themselves up again.
    void outputParametersChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool canWrite();
    void finish(const QString& symbol);
    // Edits a copy of the held block, seals and writes it; on success `finish(symbol)`.
    void writeBlock(const std::function<void(std::vector<std::uint8_t>&)>& edit, const QString& symbol);

    TMainForm& window_;
    TpUserForm& form_;
    CalibrationLink& link_;
};
