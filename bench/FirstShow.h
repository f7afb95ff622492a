// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// For the start-up measurement: once the first window of the program has been
// exposed and painted, writes the steady clock in nanoseconds to standard output,
// "shown <ns>", and quits the application. The measuring program started the
// clock just before it started this one.
class FirstShow : public QObject
{
    Q_OBJECT

public:
    // Watches every window of the application; construct after the application.
    FirstShow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_seen = false;
};
