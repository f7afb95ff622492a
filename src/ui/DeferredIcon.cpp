// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeferredIcon.h"

DeferredIcon::DeferredIcon(Maker maker) : m_maker(std::move(maker)) {}

QIcon DeferredIcon::make(Maker maker)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new DeferredIcon(std::move(maker)));
}

const QIcon &DeferredIcon::icon()
{
    // m_made, not a null check on m_icon, records that the maker has run, so a maker that returns
    // a null icon still runs only once.
    if (!m_made) {
        m_icon = m_maker();
        m_made = true;
    }
    return m_icon;
}

void DeferredIcon::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    // The made icon is centred in rect.
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap DeferredIcon::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return icon().pixmap(size, mode, state);
}

QPixmap DeferredIcon::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                                   qreal scale)
{
    // The scale goes to the made icon as its device pixel ratio.
    return icon().pixmap(size, scale, mode, state);
}

QSize DeferredIcon::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return icon().actualSize(size, mode, state);
}

QList<QSize> DeferredIcon::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return icon().availableSizes(mode, state);
}

QString DeferredIcon::key() const
{
    return QStringLiteral("DeferredIcon");
}

QIconEngine *DeferredIcon::clone() const
{
    // A copy made before the icon is made makes its own.
    auto *copy = new DeferredIcon(m_maker);
    // A copy taken after the first use carries the finished icon and never calls the maker.
    copy->m_icon = m_icon;
    copy->m_made = m_made;
    return copy;
}
