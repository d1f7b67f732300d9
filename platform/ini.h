#pragma once
// Profile-style INI files, read and written by the rules the language file and
// the pin schemas rely on: sections and keys match without regard to case,
// values lose the blanks around them and one pair of enclosing quotes, and a
// write changes one entry and leaves every other byte of the file as it was.
// (QSettings would rewrite the whole file and drop its comments.)

#include <QByteArray>
#include <QString>

namespace orv {

class IniFile {
public:
    static constexpr int kMaxValueLength = 2047;

    IniFile() = default;
    explicit IniFile(QByteArray content) : content_(std::move(content)) {}
    // Reads the file; a missing or unreadable file gives an empty one.
    static IniFile load(const QString& path);

    QString readString(const QString& section, const QString& key, const QString& fallback = {}) const;
    // Decimal with an optional minus sign, or hex after "0x", "0X" or "$"; other text gives 0.
    int readInt(const QString& section, const QString& key, int fallback = 0) const;
    bool hasKey(const QString& section, const QString& key) const;

    // Replaces the entry's line, adds the key at the end of its section, or adds the section at the end.
    void writeString(const QString& section, const QString& key, const QString& value);

    const QByteArray& content() const { return content_; }

    static int parseNumber(const QString& text);

private:
    struct Found {
        qsizetype lineStart = -1;  // of the key line, or -1
        qsizetype lineEnd = -1;    // end of its text (before the line end)
        qsizetype sectionEnd = -1; // where a new key of the section goes, or -1 without the section
    };
    Found find(const QByteArray& section, const QByteArray& key) const;

    QByteArray content_;
};

// One profile write straight to a file: reads it, changes one entry, writes it
// back through a temporary file. Throws PlatformError when it cannot be written.
void writeProfileString(const QString& path, const QString& section, const QString& key, const QString& value);

} // namespace orv
