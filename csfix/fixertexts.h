#pragma once
// The fixer's thirteen texts; it reads no language file and switches between
// its two built-in columns with the flag buttons.

#include <QString>

namespace orv::fixer {

struct FixerTexts {
    QString headerGroup;      // GBheader
    QString storedChecksum;   // lbCSHEADER
    QString storedSize;       // lbTAMHEADER
    QString correctGroup;     // GBcorrect
    QString computedChecksum; // lbCSCALC
    QString realSize;         // lbTAMREAL
    QString sizeFix;          // CBTAM
    QString open;             // BTNOPEN
    QString fix;              // BTNFIX
    QString done;             // after a fix, followed by a blank and the path
    QString inverted;         // an image with swapped bytes
    QString format;           // an image whose tag is neither SEGA nor ESAG
    QString outputSuffix;     // before ".bin" in the copy's name
};

const FixerTexts& englishTexts();
const FixerTexts& portugueseTexts();

} // namespace orv::fixer
