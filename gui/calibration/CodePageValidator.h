#pragma once
// Refuses, as it is typed, any character that the logger's single-byte code page cannot hold.
#include <QValidator>

class CodePageValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};
