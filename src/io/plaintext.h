// Plain text: the control characters of a text, found and shown.
//
// A control character is one of C0 (codes 0 to 31, the tab and the line ends among them),
// DELETE (127) or C1 (128 to 159), the last either as a byte of its own or written in UTF-8
// (U+0080 to U+009F, two bytes). A terminal acts on them (a NUL cuts a line, ESCAPE and the C1
// CONTROL SEQUENCE INTRODUCER start sequences that recolour or move its text), so none is
// copied into a report or a message. So are the bidirectional controls (U+202A to U+202E,
// U+2066 to U+2069, and the marks U+200E, U+200F and U+061C), which make a terminal or an editor show the text after them in another
// order than it is read (a right-to-left override turns "exe.txt" into "txt.exe"), and a byte
// that is not part of a character written in UTF-8 (a lone 0xC3, FF FE, a Latin-1 letter),
// which a terminal shows as it guesses. Bytes of 128 to 159 that continue a character written
// in UTF-8 belong to that character and are no control.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace torva {

// A control character in a text: where it starts, how many bytes it takes and its code.
struct ControlChar {
  static constexpr std::size_t npos = std::string_view::npos;
  std::size_t at = npos;
  std::size_t bytes = 0;
  unsigned code = 0;
  bool utf8 = false;  // a C1 or bidirectional control written in UTF-8
  bool not_utf8 = false;  // a byte of 160 or above that no character written in UTF-8 holds
  bool found() const { return at != npos; }
};

// The first control character of `s` from `from` on.
ControlChar find_control(std::string_view s, std::size_t from = 0);

// The control character as a message names it, the character itself never shown: "A CONTROL
// CHARACTER, CODE 27 (ESCAPE)", "A CONTROL CHARACTER, U+009B (CONTROL SEQUENCE INTRODUCER)",
// "A BIDIRECTIONAL CONTROL CHARACTER, U+202E (RIGHT-TO-LEFT OVERRIDE)", "A BYTE THAT IS NOT
// UTF-8, CODE 195".
std::string control_text(const ControlChar& c);

// `s` as a report or a message shows it: each control character a question mark.
std::string shown_plain(std::string_view s);

// The length of the longest start of `s` of at most `n` bytes that cuts no character written
// in UTF-8 in two (a title cut to its field stays valid UTF-8).
std::size_t utf8_cut(std::string_view s, std::size_t n);

}  // namespace torva
