// SPDX-License-Identifier: GPL-3.0-or-later
#include "RequestStream.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

void addressOf(const sockaddr_storage &address, socklen_t length, std::string &ip, int &port)
{
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr *>(&address), length, host, sizeof host,
                    service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

} // namespace

RequestStream::RequestStream(int socket, const Limits &limits)
    : m_socket(socket), m_limits(limits), m_deadline(Clock::now() + limits.requestDeadline)
{
}

bool RequestStream::waitFor(short events, std::chrono::milliseconds timeout) const
{
    pollfd entry{m_socket, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, int(std::max<long long>(0, timeout.count())));
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0 && (entry.revents & (events | POLLHUP | POLLERR)) != 0 &&
               (entry.revents & POLLNVAL) == 0;
    }
}

bool RequestStream::is_readable() const
{
    if (m_offset < m_size)
        return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now());
    return left.count() > 0 && waitFor(POLLIN, std::min(left, m_limits.idleTimeout));
}

bool RequestStream::is_writable() const
{
    return waitFor(POLLOUT, m_limits.writeTimeout);
}

ssize_t RequestStream::read(char *ptr, size_t size)
{
    if (m_offset == m_size) {
        if (m_received >= m_limits.maxRequestBytes) {
            m_tooLarge = true;
            return -1;
        }
        if (!is_readable())
            return -1;
        const size_t room = std::min(m_buffer.size(), m_limits.maxRequestBytes - m_received);
        ssize_t got;
        do {
            got = ::recv(m_socket, m_buffer.data(), room, 0);
        } while (got < 0 && errno == EINTR);
        if (got <= 0)
            return got;
        m_received += size_t(got);
        m_offset = 0;
        m_size = size_t(got);
    }
    const size_t count = std::min(size, m_size - m_offset);
    std::memcpy(ptr, m_buffer.data() + m_offset, count);
    m_offset += count;
    return ssize_t(count);
}

ssize_t RequestStream::write(const char *ptr, size_t size)
{
    if (!is_writable())
        return -1;
    ssize_t sent;
    do {
        sent = ::send(m_socket, ptr, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent > 0)
        m_sent += size_t(sent);
    return sent;
}

void RequestStream::get_remote_ip_and_port(std::string &ip, int &port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(m_socket, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        addressOf(address, length, ip, port);
}

void RequestStream::get_local_ip_and_port(std::string &ip, int &port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        addressOf(address, length, ip, port);
}
