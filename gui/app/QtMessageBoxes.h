#pragma once
// Message boxes of the window layer: the text alone, one button for information, a single Close
// button for warnings and errors, Yes and No for the one confirmation.
#include "core/text/MessageSeam.h"

class QWidget;

class QtMessageBoxes : public MessageSeam
{
public:
    explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}

    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool confirm(const QString& text) override;
    QString askText(const QString& prompt, const QString& initial) override;

private:
    QWidget* parent_;
};
