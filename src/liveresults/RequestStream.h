// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <httplib.h>

#include <array>
#include <chrono>

// The connection to one client as the HTTP library reads and writes it, with the
// limits that keep a slow or hostile client from holding a thread or memory: each
// wait for bytes ends after the idle timeout, the whole request must arrive before
// a deadline, and no more than a fixed number of bytes is read from it.
class RequestStream : public httplib::Stream
{
public:
    using Clock = std::chrono::steady_clock;

    struct Limits
    {
        std::chrono::milliseconds idleTimeout{5000};
        std::chrono::milliseconds requestDeadline{10000};
        std::chrono::milliseconds writeTimeout{5000};
        size_t maxRequestBytes = 16 * 1024;
    };

    RequestStream(socket_t socket, const Limits &limits);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char *ptr, size_t size) override;
    ssize_t write(const char *ptr, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override;
    void get_local_ip_and_port(std::string &ip, int &port) const override;
    socket_t socket() const override { return m_socket; }

    // Whether reading stopped because the request grew past maxRequestBytes.
    bool tooLarge() const { return m_tooLarge; }
    size_t bytesSent() const { return m_sent; }

private:
    socket_t m_socket;
    Limits m_limits;
    Clock::time_point m_deadline;
    std::array<char, 4096> m_buffer{};
    size_t m_offset = 0;
    size_t m_size = 0;
    size_t m_received = 0;
    bool m_tooLarge = false;
    size_t m_sent = 0;
};
