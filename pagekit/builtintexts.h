#pragma once
// Texts the pages show that have no key in the language file yet. They live
// in this one table so they are easy to find, and to give keys, later; the
// outcome tables and PageContext::text() name them by these keys like any
// language key.

#include <QString>

#include <array>

namespace orv {

struct BuiltinText {
    const char* key;
    const char* english;
};

inline constexpr std::array kBuiltinTexts{
    BuiltinText{"TooManyParts", "At most 65535 parts: choose a larger part size."},
    // %1 the figure as typed, %2 its unit.
    BuiltinText{"SizeTooLarge", "'%1 %2' is too large: a size must stay below 2048 MB."},
    // %1 the file's path.
    BuiltinText{"UnableToWrite", "Unable to write to %1"},
    // Which of two images a message is about, appended to it.
    BuiltinText{"HiRomNamed", " (HI-ROM)"},
    BuiltinText{"LoRomNamed", " (LO-ROM)"},
    BuiltinText{"Rom1Named", " (ROM-1)"},
    BuiltinText{"Rom2Named", " (ROM-2)"},
    // Captions of controls the language file does not caption.
    BuiltinText{"RomLabel", "ROM:"},
    BuiltinText{"Rom1Label", "ROM 1:"},
    BuiltinText{"Rom2Label", "ROM 2:"},
    BuiltinText{"HiRomLabel", "HI-ROM:"},
    BuiltinText{"LoRomLabel", "LO-ROM:"},
    BuiltinText{"CsvBox", "CSV"},
    BuiltinText{"LogLabel", "LOG:"},
    BuiltinText{"DataWidthFrame", " 16/8 bits "},
    BuiltinText{"Eprom16Button", "EPROM 16 bits"},
    BuiltinText{"Eprom8Button", "EPROM 8 bits"},
};

// The built-in text of `key`; a null QString when the key is not in the table.
QString builtinText(const char* key);

} // namespace orv
