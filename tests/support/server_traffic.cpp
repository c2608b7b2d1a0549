/*
 * Reads the kernel's running count of bytes sent on the libpq connection's TCP socket, so that a
 * counter taken at one moment can later tell how many bytes have gone out since.
 */
#include "server_traffic.h"

#include <libpq-fe.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "db/connection.h"

namespace testsupport {

ServerTraffic::ServerTraffic(db::Connection& connection) : connection_(connection), start_(sentSoFar()) {}

unsigned long long ServerTraffic::sentSoFar() const {
    if (!connection_.handle()) return 0;
    const int socket = PQsocket(connection_.handle());
    if (socket < 0) return 0;
    tcp_info info{};
    socklen_t size = sizeof info;
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return 0;
    return info.tcpi_bytes_sent;
}

}  // namespace testsupport
