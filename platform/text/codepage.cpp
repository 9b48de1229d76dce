#include "platform/text/codepage.h"

#include <array>

namespace text {

namespace {

// 0x80..0x9F of CP1252; the unassigned bytes keep their own number as a C1 control.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// 0x80..0xFF of CP850.
constexpr char16_t kCp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Latin-1 range U+0080..U+00FF to CP850 (0 = none), built once from the table above. Characters
// above U+00FF are few enough to search the table.
struct Cp850Reverse {
    std::array<unsigned char, 128> latin1{};
    Cp850Reverse()
    {
        for (int i = 0; i < 128; ++i)
            if (kCp850High[i] >= 0x80 && kCp850High[i] <= 0xFF)
                latin1[kCp850High[i] - 0x80] = static_cast<unsigned char>(0x80 + i);
    }
};

const Cp850Reverse &cp850Reverse()
{
    static const Cp850Reverse table;
    return table;
}

} // namespace

char16_t cp1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kCp1252High[byte - 0x80];
    return byte;
}

int unicodeToCp1252(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == ch)
            return 0x80 + i;
    return -1;
}

std::u16string fromCp1252(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        out.push_back(cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string toCp1252(std::u16string_view text, char replacement)
{
    std::string out;
    out.reserve(text.size());
    for (char16_t ch : text) {
        int b = unicodeToCp1252(ch);
        out.push_back(b < 0 ? replacement : static_cast<char>(b));
    }
    return out;
}

std::string toCp850(std::u16string_view text)
{
    const auto &rev = cp850Reverse();
    std::string out;
    out.reserve(text.size());
    for (char16_t ch : text) {
        unsigned char b = 0;
        if (ch < 0x80) {
            b = static_cast<unsigned char>(ch);
        } else if (ch <= 0xFF) {
            b = rev.latin1[ch - 0x80];
        } else {
            for (int i = 0; i < 128 && b == 0; ++i)
                if (kCp850High[i] == ch)
                    b = static_cast<unsigned char>(0x80 + i);
        }
        out.push_back(b == 0 && ch != 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

unsigned char upperCp1252(unsigned char byte)
{
    if (byte >= 'a' && byte <= 'z')
        return byte - 0x20;
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7) // à..þ except ÷
        return byte - 0x20;
    switch (byte) {
    case 0x9A: return 0x8A; // š
    case 0x9C: return 0x8C; // œ
    case 0x9E: return 0x8E; // ž
    case 0xFF: return 0x9F; // ÿ
    default: return byte;
    }
}

unsigned char lowerCp1252(unsigned char byte)
{
    if (byte >= 'A' && byte <= 'Z')
        return byte + 0x20;
    if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7) // À..Þ except ×
        return byte + 0x20;
    switch (byte) {
    case 0x8A: return 0x9A; // Š
    case 0x8C: return 0x9C; // Œ
    case 0x8E: return 0x9E; // Ž
    case 0x9F: return 0xFF; // Ÿ
    default: return byte;
    }
}

} // namespace text
