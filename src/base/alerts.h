#pragma once
// The alert queue: alerts shown through showAlert appear one after the other, in the order
// of the calls; each completion action hears its own alert's answer.
#include <functional>
#include <string>
#include <vector>

#include "runtime/native/native.h"

namespace tessaly {

using AlertDone = std::function<void(const rt::AlertAnswer&)>;

void showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
               AlertDone onDone = nullptr);

}  // namespace tessaly
