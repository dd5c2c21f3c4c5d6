#pragma once

namespace tessaly {

// Registration by e-mail in five steps (first name, last name, nickname, e-mail and its
// confirmation) on one native text field, with Next or Enter.
void emailRegistrationScreen();

}  // namespace tessaly
