#pragma once
// A float for JSON: the shortest decimal that reads back as the same float. Widened to double as it
// is, a float shows its binary noise (23.01 becomes 23.010000228881836).
#include <QByteArray>
#include <charconv>

inline double jsonNumber(float value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return QByteArray(text, result.ptr - text).toDouble();
}
