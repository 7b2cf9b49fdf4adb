#pragma once
// What the online table and the large-type labels call each channel of a model: the column
// caption ("T,°C") and the label around the value ("T = " x " °C").
#include <QList>
#include <QString>
#include <cstdint>

class Dictionary;

struct OnlineCaption
{
    QString column;
    QString labelBefore;
    QString labelAfter;
};

// One entry per named channel; empty for the models shown unconverted and unknown codes.
// `pressureSymbol` names the "PT" pressure channel, `ptUnit` is the unit of its adjustment block.
QList<OnlineCaption> onlineCaptions(std::uint8_t typeCode, const Dictionary& d,
                                    const QString& pressureSymbol, const QString& ptUnit);

// A value as the online table and labels show it: two decimals, no group separator, in the
// default locale; empty for a value that could not be converted.
QString onlineValueText(double value);
