#pragma once
// The plain panel both transfer screens stand on: it covers the screen below (which gets no
// touch), with a heading and a text; `screenGroups.G_transfer` holds it.
#include <memory>
#include <string>

#include "runtime/display/node.h"

namespace tessaly {

struct TransferPanel {
  std::shared_ptr<rt::Group> group;
  std::shared_ptr<rt::Text> text;  // the explanation, under the heading
  float below = 0;                 // where the next thing goes
};

TransferPanel newTransferPanel(const std::string& heading, const std::string& text);
// The panel gone, with its native text field, if any.
void closeTransferPanel();

}  // namespace tessaly
