#pragma once

#include <QValidator>

// Takes ">" out of whatever is typed or pasted: the meet file uses it to separate
// fields, so a ">" in a text would shift every later field of its row.
class SeparatorFreeValidator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override;
};
