/*
 * Finds a text by exact, case-sensitive key, going through the table in order.
 */
#include "pagekit/builtintexts.h"

#include <cstring>

namespace orv {

QString builtinText(const char* key)
{
    for (const BuiltinText& text : kBuiltinTexts)
        if (std::strcmp(text.key, key) == 0)
            return QString::fromUtf8(text.english);
    return {};
}

} // namespace orv
