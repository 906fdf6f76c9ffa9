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

// The bidirectional controls: the embeddings, overrides and isolates, their ends, and the
// directional marks, each with its name.
struct Bidi {
  unsigned code;
  const char* name;
};
constexpr Bidi kBidi[] = {
    {0x061C, "ARABIC LETTER MARK"},         {0x200E, "LEFT-TO-RIGHT MARK"},
    {0x200F, "RIGHT-TO-LEFT MARK"},         {0x202A, "LEFT-TO-RIGHT EMBEDDING"},
    {0x202B, "RIGHT-TO-LEFT EMBEDDING"},    {0x202C, "POP DIRECTIONAL FORMATTING"},
    {0x202D, "LEFT-TO-RIGHT OVERRIDE"},     {0x202E, "RIGHT-TO-LEFT OVERRIDE"},
    {0x2066, "LEFT-TO-RIGHT ISOLATE"},      {0x2067, "RIGHT-TO-LEFT ISOLATE"},
    {0x2068, "FIRST STRONG ISOLATE"},       {0x2069, "POP DIRECTIONAL ISOLATE"},
};

const char* bidirectional(unsigned code) {
  for (const Bidi& b : kBidi)
    if (b.code == code) return b.name;
  return nullptr;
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
  if (const char* bidi = c.utf8 ? bidirectional(k) : nullptr) {
    char code[8];
    std::snprintf(code, sizeof code, "U+%04X", k);
    return std::string("A BIDIRECTIONAL CONTROL CHARACTER, ") + code + " (" + bidi + ")";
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

std::size_t utf8_cut(std::string_view s, std::size_t n) {
  if (n >= s.size()) return s.size();
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return n;
}

}  // namespace torva
