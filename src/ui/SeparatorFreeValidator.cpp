#include "SeparatorFreeValidator.h"

QValidator::State SeparatorFreeValidator::validate(QString &input, int &pos) const
{
    for (int i = int(input.size()) - 1; i >= 0; --i) {
        if (input.at(i) == QLatin1Char('>')) {
            input.remove(i, 1);
            if (pos > i)
                --pos;
        }
    }
    return Acceptable;
}
