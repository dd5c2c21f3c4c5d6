/*
 * Keeps the key help as one constant text with no code that reads keys, so a change to a key's
 * handling needs the matching entry changed here by hand.
 */
#pragma once
// The game's keys as `tessaly --help` lists them; the man page is made from that help.
namespace tessaly {

// The raw string keeps each space and line break as typed, so the columns line up only while
// continuation lines are padded to the description column. "Keys:" follows the parenthesis
// directly, which avoids a blank first line, and the text ends with a line break after the last
// entry.
inline constexpr const char* kGameKeysHelp = R"(Keys:
  Tab, Shift+Tab                        The next or the previous button: a screen's main action
                                        (Continue, Spin, Play!) or else its first answer or choice
                                        first, Close last
  Enter, Space                          Press the button with the focus ring; with no ring, press
                                        the main action, or show the ring on the first answer or
                                        choice (a key never buys or answers unasked)
  Left, Right                           The nearest button that way
  Up, Down                              In a match: scroll the passage; elsewhere: the nearest
                                        button that way
  Page Up, Page Down, the mouse wheel   Scroll the passage
  Escape                                Close
  1 ... 9                               In a match: the answer of that number on screen
  a ... z, Backspace                    In a match: type the start of an answer; one left is
                                        pressed, Enter presses the first of several
  F1, F2, F3, F4                        In a match: the Bible, the hourglass, the bomb, the bolt
                                        (each costs gold)
  A                                     On the title screen: reading aloud and the countdown
)";

}  // namespace tessaly
