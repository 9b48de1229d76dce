// Code pages of the system's files.
//   CP1252 is the code page of the tables and of config.ini. Every one of its 256 bytes converts to
//   one Unicode character and back: the five bytes Windows leaves unassigned (0x81, 0x8D, 0x8F, 0x90,
//   0x9D) become the C1 controls of the same number, so a round trip never loses a byte.
//   CP850 is the OEM code page of text-mode report files; it is only ever written.
//   upperCp1252 is the case folding of index keys (UPPER()): ASCII letters and the accented Latin
//   letters; every other byte is returned as it is. lowerCp1252 (LOWER()) is its inverse.
#pragma once

#include <string>
#include <string_view>

namespace text {

char16_t cp1252ToUnicode(unsigned char byte);
int unicodeToCp1252(char16_t ch); // the byte, or -1 when CP1252 has no byte for ch

std::u16string fromCp1252(std::string_view bytes);
std::string toCp1252(std::u16string_view text, char replacement = '?');

// A character without a CP850 byte becomes "?".
std::string toCp850(std::u16string_view text);

unsigned char upperCp1252(unsigned char byte);
unsigned char lowerCp1252(unsigned char byte);

} // namespace text
