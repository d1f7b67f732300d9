/*
 * Holds the English and Portuguese captions and messages as two constant tables, each built on the
 * first call and then handed out by reference for the rest of the run.
 */
#include "csfix/fixertexts.h"

namespace orv::fixer {
namespace {
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

const FixerTexts& englishTexts()
{
    // The values fill the struct by position, and all are QString, so the compiler cannot notice
    // two swapped lines. Keep the order of FixerTexts in both tables.
    static const FixerTexts t{
        u(" Data in the ROM header: "),
        u("CheckSum:"),
        u("Size of ROM:"),
        u(" Correct data for the ROM: "),
        u("Calculated Checksum:"),
        u("True ROM size:"),
        u("Fix size on the ROM Header"),
        u("OPEN ROM"),
        u("FIX CHECKSUM"),
        u("Process concluded. New ROM was saved in:"),
        u("This ROM has the Bytes inverted. (Prepared for recording on EPROM). Cannot be fixed/checked in "
          "this format."),
        u("This ROM not in a known SEGA Megadrive/32X format"),
        u("_Fixed-CS"),
    };
    return t;
}

const FixerTexts& portugueseTexts()
{
    // The accented letters reach u() as bytes of a narrow literal, so the build must encode such
    // literals as UTF-8.
    static const FixerTexts t{
        u(" Dados presentes no cabe\u00e7alho da ROM: "),
        u("Soma de verifica\u00e7\u00e3o (CheckSum):"),
        u("Tamanho da ROM:"),
        u(" Dados corretos para a ROM: "),
        u("Soma de verifica\u00e7\u00e3o calculada:"),
        u("Tamanho real da ROM:"),
        u("Corrigir tamanho no cabe\u00e7alho da ROM"),
        u("ABRIR ROM"),
        u("CORRIGIR CHECKSUM"),
        u("Processo conclu\u00eddo. A nova ROM foi salva em:"),
        u("Esta ROM est\u00e1 com os Bytes invertidos. (ROM preparada para grava\u00e7\u00e3o em EPROM), "
          "n\u00e3o pode ser "
          "verificada/corrigida estando neste formato."),
        u("Esta ROM n\u00e3o est\u00e1 em um formato comum \"SEGA Megadrive/32X\""),
        u("_CS-Corrigido"),
    };
    return t;
}

} // namespace orv::fixer
