// Walks a text in place, token by token or line by line, for the parsers of
// surface reports and mode files. Never reads outside the view it is given;
// a cursor is a plain value used by one thread.
#ifndef VTX_SURFACES_TEXTCURSOR_H
#define VTX_SURFACES_TEXTCURSOR_H

#include <cstddef>
#include <cstring>
#include <string_view>

namespace VTX_120 {

// The text of a stored file as the C string functions would see it: the
// file's bytes up to the first NUL.
inline std::string_view textUpToNul(const char* data, std::size_t size) {
  const void* nul = std::memchr(data, '\0', size);
  return {data, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - data) : size};
}

class TextCursor {
 public:
  explicit TextCursor(std::string_view text) : text_(text) {}

  // The next run of characters between blanks, tabs and line ends; empty at
  // the end of the text.
  std::string_view nextToken() { return next(isTokenSeparator); }

  // The next non-empty line (lines end at "\n" or "\r"); empty at the end.
  std::string_view nextLine() { return next(isLineEnd); }

  std::size_t remaining() const { return text_.size() - position_; }

 private:
  static bool isLineEnd(char c) { return c == '\n' || c == '\r'; }
  static bool isTokenSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

  template <typename Separator>
  std::string_view next(Separator isSeparator) {
    const std::size_t size = text_.size();
    std::size_t p = position_;
    while (p < size && isSeparator(text_[p])) ++p;
    const std::size_t begin = p;
    while (p < size && !isSeparator(text_[p])) ++p;
    position_ = p;
    return text_.substr(begin, p - begin);
  }

  std::string_view text_;
  std::size_t position_ = 0;
};

}  // namespace VTX_120

#endif
