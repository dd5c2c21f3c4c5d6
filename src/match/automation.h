#pragma once
// Automation mode, for developers: the match plays itself, ten right answers and then one wrong
// pick, again and again. Only while processFlags.automationMode is set.

namespace tessaly {

// Cancels the automation of the previous passage.
void resetAutomationMode();

// One automation step per answer word, from 1500 ms after the layout, every 400 ms.
void startAutomation();

}  // namespace tessaly
