#pragma once
// Whether this machine has a network connection: an interface other than loopback that is
// up and has an address. The desktop's stand-in for a phone's reachability check.
namespace rt {

bool hasNetworkInterface();

}  // namespace rt
