// SPDX-License-Identifier: GPL-3.0-or-later
#include "RequestStream.h"

#include "platform/Sockets.h"

#include <algorithm>
#include <cstring>

// The deadline is fixed once, when the stream is made, and does not restart with each read.
RequestStream::RequestStream(socket_t socket, const Limits &limits)
    : m_socket(socket), m_limits(limits), m_deadline(Clock::now() + limits.requestDeadline)
{
}

bool RequestStream::is_readable() const
{
    // Bytes already buffered count as readable without asking the socket.
    if (m_offset < m_size)
        return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now());
    // The wait is the shorter of the time left and the idle timeout. With 3 s left and a 5 s idle
    // timeout, it waits 3 s. Once the deadline has passed, it fails without waiting.
    return left.count() > 0 &&
           Sockets::waitReadable(m_socket, int(std::min(left, m_limits.idleTimeout).count()));
}

bool RequestStream::is_writable() const
{
    return Sockets::waitWritable(m_socket, int(m_limits.writeTimeout.count()));
}

ssize_t RequestStream::read(char *ptr, size_t size)
{
    if (m_offset == m_size) {
        // The limit is checked only when the buffer is empty, so bytes already received are still
        // handed out before the failure.
        if (m_received >= m_limits.maxRequestBytes) {
            m_tooLarge = true;
            return -1;
        }
        if (!is_readable())
            return -1;
        // This caps the receive so the total never passes maxRequestBytes. With 16384 allowed and
        // 14336 received, at most 2048 bytes are read, not 4096.
        const size_t room = std::min(m_buffer.size(), m_limits.maxRequestBytes - m_received);
        const ssize_t got = Sockets::receive(m_socket, m_buffer.data(), room);
        // A closed peer (0) or an error is passed on as it is, and the buffer is left untouched.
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
    const ssize_t sent = Sockets::send(m_socket, ptr, size);
    // Only bytes the socket took are counted; a partial send adds just its part.
    if (sent > 0)
        m_sent += size_t(sent);
    return sent;
}

void RequestStream::get_remote_ip_and_port(std::string &ip, int &port) const
{
    Sockets::peerAddress(m_socket, ip, port);
}

void RequestStream::get_local_ip_and_port(std::string &ip, int &port) const
{
    Sockets::localAddress(m_socket, ip, port);
}
