/*
 * Turns mode-file text into a PcaModeSet and a mode set back into text. The reader takes tokens
 * from a TextCursor and checks the two leading counts against the text that is left before it
 * sizes any vector. It then fills the norms and the flat values array mode by mode. The printer
 * sizes a string for the longest text the counts allow, writes into it through raw pointers and
 * trims it to what was written.
 */
#include "surfaces/PcaModeFile.h"

#include <cstdint>

#include "surfaces/NumberText.h"
#include "surfaces/TextCursor.h"

namespace VTX_120 {

std::optional<PcaModeSet> parsePcaModeFile(std::string_view text) {
  TextCursor cursor(text);
  const auto count = parseIntegerToken(cursor.nextToken());
  const auto length = parseIntegerToken(cursor.nextToken());
  if (!count || !length || *count <= 0 || *length < 0) return std::nullopt;
  // Every number takes at least one character and one separator: a count the
  // text cannot hold is refused before anything is allocated for it.
  const std::uint64_t capacity = cursor.remaining() / 2 + 1;
  const std::uint64_t modes = static_cast<std::uint64_t>(*count);
  const std::uint64_t perMode = static_cast<std::uint64_t>(*length) + 2;
  // perMode counts a mode's own length, its norm and its values. Dividing instead of multiplying
  // keeps modes * perMode from overflowing. With 10 characters left, capacity is 6, and a length
  // of 2 (perMode 4) allows at most (6 + 1) / 4 = 1 mode.
  if (perMode > capacity || modes > (capacity + 1) / perMode) return std::nullopt;

  PcaModeSet set;
  set.length = static_cast<std::size_t>(*length);
  set.norms.resize(modes);
  set.values.resize(modes * set.length);
  double* value = set.values.data();
  for (std::uint64_t k = 0; k < modes; ++k) {
    if (k > 0) {
      const auto ownLength = parseIntegerToken(cursor.nextToken());
      if (!ownLength || *ownLength != *length) return std::nullopt;
    }
    const auto norm = parseDoubleToken(cursor.nextToken());
    if (!norm) return std::nullopt;
    set.norms[k] = *norm;
    for (std::size_t j = 0; j < set.length; ++j) {
      const auto parsed = parseDoubleToken(cursor.nextToken());
      if (!parsed) return std::nullopt;
      *value++ = *parsed;
    }
  }
  return set;
}

std::string printPcaModeFile(std::size_t length, std::size_t count, const double* norms,
                             const double* modes, std::size_t stride) {
  // Room for the longest possible text; trimmed to what was written.
  const std::size_t lineRoom = kMaxPaddedIntLength + 1 + kMaxSignedG15Length + 1 +
                               length * (kMaxSignedG15Length + 1) + 1;
  std::string text;
  text.resize(kMaxPaddedIntLength + 1 + count * lineRoom);
  char* const begin = text.data();
  char* p = appendPaddedInt(begin, static_cast<std::int64_t>(count));
  *p++ = '\n';
  for (std::size_t k = 0; k < count; ++k) {
    p = appendPaddedInt(p, static_cast<std::int64_t>(length));
    *p++ = '\t';
    p = appendSignedG15(p, norms[k]);
    *p++ = '\t';
    const double* mode = modes + k * stride;
    for (std::size_t j = 0; j < length; ++j) {
      *p++ = '\t';
      p = appendSignedG15(p, mode[j]);
    }
    *p++ = '\n';
  }
  text.resize(static_cast<std::size_t>(p - begin));
  return text;
}

}  // namespace VTX_120
