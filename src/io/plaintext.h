// Plain text: the control characters of a text, found and shown.
//
// A control character is one of C0 (codes 0 to 31, the tab and the line ends among them),
// DELETE (127) or C1 (128 to 159), the last either as a byte of its own or written in UTF-8
// (U+0080 to U+009F, two bytes). A terminal acts on them (a NUL cuts a line, ESCAPE and the C1
// CONTROL SEQUENCE INTRODUCER start sequences that recolour or move its text), so none is
// copied into a report or a message. Bytes of 128 to 159 that continue a character written in
// UTF-8 belong to that character and are no control; bytes of 160 and above are taken as they
// stand (UTF-8, or a Latin-1 letter).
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
  bool utf8 = false;  // a C1 control written in UTF-8
  bool found() const { return at != npos; }
};

// The first control character of `s` from `from` on.
ControlChar find_control(std::string_view s, std::size_t from = 0);

// The control character as a message names it, the character itself never shown: "A CONTROL
// CHARACTER, CODE 27 (ESCAPE)", "A CONTROL CHARACTER, U+009B (CONTROL SEQUENCE INTRODUCER)".
std::string control_text(const ControlChar& c);

// `s` as a report or a message shows it: each control character a question mark.
std::string shown_plain(std::string_view s);

}  // namespace torva
