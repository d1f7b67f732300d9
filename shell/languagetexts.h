#pragma once
// The 178 interface texts: the LanguageTable (as read from IDIOM.INI) and the
// RuntimeTexts (the working copies the tools use after start-up).

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

namespace orv {

struct TextKey {
    const char* key;
    const char* english;        // value in the built-in English file
    bool hasWorkingCopy;        // one of the 74 RuntimeTexts
    const char* portuguese;     // the working copy's built-in default
    const char* captions;       // controls captioned in the language step, comma-separated
    const char* layoutCaptions; // the same controls' layout captions, '|'-separated
};

inline constexpr int kTextKeyCount = 178;
// All keys in the order of the language file: TS, BT, MN, FL, TX, MS.
const std::array<TextKey, kTextKeyCount>& textKeys();

class TextTable {
public:
    QString text(const QString& key) const { return texts_.value(key); }
    void set(const QString& key, const QString& value) { texts_.insert(key, value); }
    void clear() { texts_.clear(); }

private:
    QHash<QString, QString> texts_;
};

struct Language {
    TextTable table;   // LanguageTable: empty until the file is read
    TextTable runtime; // RuntimeTexts
    // The built-in Portuguese defaults of the working copies.
    void resetRuntimeDefaults();
    // Each working copy takes the table's text of its key, also when that is empty.
    void copyTableToRuntime();
};

Language& language();
// A working copy, by key ("MS19", "FL06", ...).
QString rt(const char* key);
// A LanguageTable text read directly.
QString lt(const char* key);

} // namespace orv
