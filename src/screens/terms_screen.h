#pragma once

namespace tessaly {

// The terms screen: the link to the terms and "Accept", which leads to the connect screen.
void disclaimerScreen();

}  // namespace tessaly
