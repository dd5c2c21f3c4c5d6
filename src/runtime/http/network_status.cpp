/*
 * Walks the system's interface list until one running, non-loopback interface with an IPv4 or IPv6
 * address turns up.
 */
#include "runtime/http/network_status.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace rt {

bool hasNetworkInterface() {
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return true;  // cannot tell: let the request itself find out
  bool found = false;
  for (const ifaddrs* i = all; i && !found; i = i->ifa_next) {
    // ifa_addr can be null, so it is tested before its family is read.
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) {
      continue;
    }
    const int family = i->ifa_addr->sa_family;
    found = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(all);
  return found;
}

}  // namespace rt
