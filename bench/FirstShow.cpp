// SPDX-License-Identifier: GPL-3.0-or-later
#include "FirstShow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>

FirstShow::FirstShow()
{
    // The window itself is made by show(); watching the whole application needs
    // nothing of it in advance, so both programs start exactly as they would.
    QCoreApplication::instance()->installEventFilter(this);
}

bool FirstShow::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_seen && event->type() == QEvent::Expose && watched->isWindowType() &&
        static_cast<QWindow *>(watched)->isExposed()) {
        m_seen = true;
        // The widgets paint while this expose event is handled; the timer runs
        // right after, when the first picture is complete.
        QTimer::singleShot(0, this, [] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("shown %lld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    return QObject::eventFilter(watched, event);
}
