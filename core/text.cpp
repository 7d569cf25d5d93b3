/*
 * Walks UTF-8 text character by character and cleans it for output. NextCharacter,
 * PreviousCharacter and CharacterCount group a lead byte with up to three following continuation
 * bytes without checking validity, and Utf8Prefix backs up over continuation bytes, so these only
 * count and cut text. Utf8Length does the strict check, and AppendUtf8 and AppendXmlCharacters use
 * it to turn each bad byte into U+FFFD. The XML writer also replaces characters XML 1.0 cannot
 * hold, and it can escape markup.
 */
#include "core/text.h"

#include <algorithm>

namespace miralto {

namespace {
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
}  // namespace

std::string_view NextCharacter(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  ++pos;
  while (pos < text.size() && pos - start < 4 && IsContinuation(text[pos])) ++pos;
  return text.substr(start, pos - start);
}

std::string_view PreviousCharacter(std::string_view text, std::size_t& end) {
  const std::size_t last = end;
  --end;
  while (end > 0 && last - end < 4 && IsContinuation(text[end])) --end;
  return text.substr(end, last - end);
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  // Example: "1°" is three bytes and counts as two characters.
  for (std::size_t pos = 0; pos < text.size(); ++count) NextCharacter(text, pos);
  return count;
}

void AppendCharacter(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  // Example: U+00B0 needs one continuation byte, giving the lead 0xC0|(0xB0>>6) = 0xC2, then
  // 0x80|0x30 = 0xB0.
  const int continuations = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
  static constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(kLead[continuations] | (c >> (6 * continuations)));
  for (int i = continuations - 1; i >= 0; --i) {
    out += static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F));
  }
}

std::string_view Utf8Prefix(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  std::size_t length = max_bytes;
  while (length > 0 && IsContinuation(static_cast<unsigned char>(text[length]))) --length;
  return text.substr(0, length);
}

// Length of the valid UTF-8 sequence (shortest form, no surrogates, at most U+10FFFF) at `pos`;
// 0 for a byte that starts none.
std::size_t Utf8Length(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) {
    // A byte past the end reads as 0, which no continuation range admits, so a sequence cut off by
    // the end gives 0.
    return pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) : 0u;
  };
  const unsigned lead = byte(0);
  if (lead < 0x80) return 1;
  auto continuation = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
    return byte(i) >= low && byte(i) <= high;
  };
  // 0xC0 and 0xC1 would only start overlong forms, and 0xE0/0xF0 raise the second byte's floor for
  // the same reason.
  if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : 0xBF;
    return continuation(1, low, high) && continuation(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
    return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
  }
  return 0;
}

namespace {

// Whether a valid UTF-8 character is one that XML 1.0 allows: C0 controls are not (but tab, LF
// and CR), nor U+FFFE and U+FFFF, which a parser refuses although UTF-8 carries them.
bool XmlCharacter(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (lead < 0x20) return lead == '\t' || lead == '\n' || lead == '\r';
  return character != "\xEF\xBF\xBE" && character != "\xEF\xBF\xBF";
}

}  // namespace

void AppendUtf8(std::string& out, std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = Utf8Length(text, pos);
    if (length == 0) {
      out += kReplacementCharacter;
      // Moving one byte lets the next byte start its own sequence, so each bad byte becomes one
      // U+FFFD.
      ++pos;
    } else {
      out.append(text, pos, length);
      pos += length;
    }
  }
}

void AppendXmlCharacters(std::string& out, std::string_view text, bool escape) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = Utf8Length(text, pos);
    const char c = text[pos];
    if (length == 0 || !XmlCharacter(text.substr(pos, length))) {
      out += kReplacementCharacter;
      pos += std::max<std::size_t>(length, 1);
      continue;
    }
    // Without escape, the switch takes the default and copies the character. Multi-byte lead bytes
    // never match a markup case.
    switch (escape ? c : 0) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out.append(text, pos, length);
    }
    pos += length;
  }
}

}  // namespace miralto
