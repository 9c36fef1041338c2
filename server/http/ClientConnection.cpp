/*
 * Closes a client's socket when its object is destroyed, and looks up the numeric address and port
 * at either end of a socket.
 */
#include "http/ClientConnection.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ff::server {

namespace {

// Gives the port in host byte order. For a family other than IPv4 or IPv6 the text is empty and
// the port is left unchanged.
std::string addressText(const sockaddr_storage& address, int* port) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    if (port != nullptr) *port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    if (port != nullptr) *port = ntohs(v6.sin6_port);
  }
  return text;
}

}  // namespace

ClientConnection::~ClientConnection() {
  if (fd >= 0) ::close(fd);
}

std::string ClientConnection::peerAddress(int fd, int* port) {
  // sockaddr_storage has room for either family, which is not known until the call has filled it
  // in.
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return "";
  return addressText(address, port);
}

std::string ClientConnection::localAddress(int fd, int* port) {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return "";
  return addressText(address, port);
}

}  // namespace ff::server
