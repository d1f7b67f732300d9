#pragma once
// A small RTF writer for logs: one paragraph per line, each in its colour.

#include "platform/logpane.h"

#include <QByteArray>

namespace orv {

QByteArray toRtf(const QList<LogLine>& lines);
// The lines as Windows-1252 text, CR LF between lines.
QByteArray toPlainText(const QList<LogLine>& lines);

} // namespace orv
