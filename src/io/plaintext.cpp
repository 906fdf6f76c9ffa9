// Plain text: control characters found (C0, DELETE and C1, raw or in UTF-8), named and shown
// as question marks.
#include "io/plaintext.h"

#include <cstdio>

namespace torva {

namespace {

bool continues(std::string_view s, std::size_t k) {
  return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80;
}

// The length of the character written in UTF-8 that starts at s[k] (a byte of 128 or above),
// and its code in `code`; 0 when the bytes there are no such character.
std::size_t utf8_length(std::string_view s, std::size_t k, unsigned& code) {
  const unsigned c = static_cast<unsigned char>(s[k]);
  std::size_t n = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, code = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, code = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, code = c & 0x07;
  } else {
    return 0;
  }
  for (std::size_t i = 1; i < n; ++i) {
    if (!continues(s, k + i)) return 0;
    code = (code << 6) | (static_cast<unsigned char>(s[k + i]) & 0x3F);
  }
  // The shortest form only, no surrogate, nothing beyond U+10FFFF.
  const unsigned least[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[n] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return n;
}

// The bidirectional embeddings, overrides and isolates, and their ends.
bool bidirectional(unsigned code) {
  return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

ControlChar find_control(std::string_view s, std::size_t from) {
  for (std::size_t k = from; k < s.size();) {
    const unsigned c = static_cast<unsigned char>(s[k]);
    if (c < 0x20 || c == 0x7F) return {k, 1, c, false};
    if (c < 0x80) {
      ++k;
      continue;
    }
    unsigned code = 0;
    if (const std::size_t n = utf8_length(s, k, code); n > 0) {
      if (code <= 0x9F || bidirectional(code)) return {k, n, code, true};
      k += n;
      continue;
    }
    if (c <= 0x9F) return {k, 1, c, false};
    return {k, 1, c, false, true};  // a byte of 160 or above outside UTF-8
  }
  return {};
}

std::string control_text(const ControlChar& c) {
  const unsigned k = c.code;
  if (c.not_utf8) return "A BYTE THAT IS NOT UTF-8, CODE " + std::to_string(k);
  if (c.utf8 && bidirectional(k)) {
    static const char* const kBidi[] = {"LEFT-TO-RIGHT EMBEDDING", "RIGHT-TO-LEFT EMBEDDING",
                                        "POP DIRECTIONAL FORMATTING", "LEFT-TO-RIGHT OVERRIDE",
                                        "RIGHT-TO-LEFT OVERRIDE", "LEFT-TO-RIGHT ISOLATE",
                                        "RIGHT-TO-LEFT ISOLATE", "FIRST STRONG ISOLATE",
                                        "POP DIRECTIONAL ISOLATE"};
    char code[8];
    std::snprintf(code, sizeof code, "U+%04X", k);
    return std::string("A BIDIRECTIONAL CONTROL CHARACTER, ") + code + " (" +
           kBidi[k <= 0x202E ? k - 0x202A : k - 0x2066 + 5] + ")";
  }
  const char* name = k == 0      ? " (NUL)"
                     : k == 8    ? " (BACKSPACE)"
                     : k == 9    ? " (TAB)"
                     : k == 10   ? " (LINE FEED)"
                     : k == 11   ? " (VERTICAL TAB)"
                     : k == 12   ? " (FORM FEED)"
                     : k == 13   ? " (CARRIAGE RETURN)"
                     : k == 27   ? " (ESCAPE)"
                     : k == 0x7F ? " (DELETE)"
                     : k == 0x85 ? " (NEXT LINE)"
                     : k == 0x9B ? " (CONTROL SEQUENCE INTRODUCER)"
                     : k == 0x9D ? " (OPERATING SYSTEM COMMAND)"
                                 : "";
  if (!c.utf8) return "A CONTROL CHARACTER, CODE " + std::to_string(k) + name;
  char code[8];
  std::snprintf(code, sizeof code, "U+%04X", k);
  return std::string("A CONTROL CHARACTER, ") + code + name;
}

std::string shown_plain(std::string_view s) {
  std::string out;
  std::size_t k = 0;
  for (ControlChar c = find_control(s); c.found(); c = find_control(s, k)) {
    out.append(s.substr(k, c.at - k)).push_back('?');
    k = c.at + c.bytes;
  }
  out.append(s.substr(k));
  return out;
}

}  // namespace torva
