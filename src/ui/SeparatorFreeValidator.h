// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

// Takes ">" and line breaks out of whatever is typed or pasted: the meet file uses
// them to separate fields and rows, so either in a text would corrupt its row.
class SeparatorFreeValidator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override;
};
