#pragma once
// Windows-1252, the single-byte text of every file the programs read and write.

#include <string>
#include <string_view>

namespace orv::cp1252 {

// Each byte to its Unicode character, as UTF-8. The five bytes the code page
// leaves undefined map to the C1 control of the same value, so nothing is lost.
std::string toUtf8(std::string_view bytes);
// UTF-8 to Windows-1252; a character the code page lacks becomes '?'.
std::string fromUtf8(std::string_view utf8);

char32_t toUnicode(unsigned char byte);
// The byte of a character, or -1 when the code page has none.
int fromUnicode(char32_t ch);

} // namespace orv::cp1252
