// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

// Types text over what the window's box of that object name holds, as an official
// does: select it all, Backspace, type.
inline void typeOver(QWidget &window, const char *name, const QString &text)
{
    auto *box = window.findChild<QLineEdit *>(QString::fromLatin1(name));
    QVERIFY2(box, name);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}
