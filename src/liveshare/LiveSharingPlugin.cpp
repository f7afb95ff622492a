// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveSharingPlugin.h"

#include <QNetworkInterface>

#include <qrencode.h>

// This method and the five after it forward to the one server the plugin owns.
LiveResultsServer::Started LiveSharingPlugin::start(const QString &host, int firstPort,
                                                    int lastPort)
{
    return m_server.start(host, firstPort, lastPort);
}

void LiveSharingPlugin::stop()
{
    m_server.stop();
}

bool LiveSharingPlugin::isRunning() const
{
    return m_server.isRunning();
}

int LiveSharingPlugin::port() const
{
    return m_server.port();
}

void LiveSharingPlugin::publish(std::shared_ptr<const LiveSnapshot> snapshot)
{
    m_server.publish(std::move(snapshot));
}

int LiveSharingPlugin::openConnections() const
{
    return m_server.openConnections();
}

QStringList LiveSharingPlugin::addresses() const
{
    QStringList ipv4;
    QStringList ipv6;
    // With no server running there is no port to put in an address, so the list is empty.
    if (!isRunning())
        return ipv4;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        // Interfaces that are down, not running or loopback are skipped, since a phone cannot
        // reach the server through them.
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            // A loopback address found on another interface is dropped too.
            if (ip.isLoopback())
                continue;
            if (ip.protocol() == QAbstractSocket::IPv4Protocol) {
                ipv4.append(QStringLiteral("http://%1:%2/").arg(ip.toString()).arg(port()));
            } else if (ip.protocol() == QAbstractSocket::IPv6Protocol && m_server.servesIPv6() &&
                       !ip.isLinkLocal()) {
                // Link-local addresses need an interface name that browsers do not
                // take in an address; the others a phone on the network can reach.
                ipv6.append(QStringLiteral("http://[%1]:%2/").arg(ip.toString()).arg(port()));
            }
        }
    }
    // The same address can turn up more than once across entries. Joining the lists afterwards
    // keeps every IPv4 address ahead of every IPv6 one.
    ipv4.removeDuplicates();
    ipv6.removeDuplicates();
    return ipv4 + ipv6;
}

LiveSharingModule::QrCode LiveSharingPlugin::qrCode(const QByteArray &text) const
{
    QrCode result;
    // Mode 8 keeps the address as typed.
    QRcode *code = QRcode_encodeString8bit(text.constData(), 0, QR_ECLEVEL_M);
    if (!code)
        return result;
    result.width = code->width;
    // There are width × width modules: a 21-wide code has 441 bytes.
    result.modules.resize(qsizetype(code->width) * code->width);
    for (qsizetype i = 0; i < result.modules.size(); ++i) {
        // The lowest bit of each byte is the module: 1 for dark.
        result.modules[i] = char(code->data[i] & 1);
    }
    // The modules are already copied into result, so the library's code can be freed before
    // returning.
    QRcode_free(code);
    return result;
}

// extern "C" keeps the name unmangled, so the loader finds it by the string in
// LiveSharingModuleEntry. The caller owns and deletes the returned plugin.
extern "C" Q_DECL_EXPORT LiveSharingModule *vaultrixLiveSharingModule()
{
    return new LiveSharingPlugin;
}
