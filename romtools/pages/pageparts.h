#pragma once
// What the ROM tool pages share beyond the kit: for the list tools that write
// one tagged copy beside each source, the guard that keeps a copy from
// replacing a source the run still has to read and the run over the list with
// its end messages; a few controls they build alike.

#include "pagekit/outcomes.h"
#include "pagekit/pagehelpers.h"
#include "platform/core/fileio.h"
#include "romtools/core/swapfill.h"

#include <QBoxLayout>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace orv {

class FileListFrame;
class ToolRun;
struct PageContext;

// The loop of a list run over the list as it stood when the run started:
// the first item selected, Gauge1 counting files, `one` per path, then the
// end messages. `unread` holds the item in hand and those after it, each
// looked at once when the run starts.
void runOverList(ToolRun& run, FileListFrame& frame,
                 const std::function<void(const QString& path, const io::FileIdentitySet& unread)>& one);

// For an engine that writes a copy: refuses it when it would replace a listed
// file that the run has still to read. Asked only once the source has passed
// the engine's own checks, so those keep their lines.
rom::OutputCheck sparing(const io::FileIdentitySet& unread);

// Logs an engine's outcome for one source: its error line, or the success
// line once the copy is saved (messages are let through when due).
void logTaggedLine(ToolRun& run, FileListFrame& frame, LogTone tone, const char* key, const QString& path,
                   const QString& tag);

// A field the run refuses: its message (a RuntimeTexts key), the field
// cleared when asked, and the focus.
void refuseField(PageContext& context, QLineEdit* field, const char* key, bool clear);
// A size of 2^31 bytes or more: the sizes are signed 32-bit counts, and a
// wrapped figure would be a small or negative one.
void refuseTooLarge(PageContext& context, QLineEdit* field, const QComboBox* unit);

// The list tabs' arrangement: the list with its label and buttons on the
// left, the tool's own rows (widgets or layouts) under it, the log on the
// right, `foot` across the bottom.
void layOutListTab(FileListFrame& frame, std::initializer_list<QObject*> rows,
                   std::initializer_list<QWidget*> foot = {});
// Moving over the tab, or over one of the named controls of the tab's own
// (the list frame names its own), clears the drop marks; moving over any
// other control leaves them. The tab stands for the panels the controls lie on.
void clearDropMarksOver(PageContext& context, QWidget* tab, std::initializer_list<const char*> names);
// One row of controls, from the left.
QHBoxLayout* controlRow(std::initializer_list<QWidget*> controls);

// Controls the tabs build alike.
// A drop-down list of the 16 hex digits, "F" chosen.
QComboBox* hexDigitList(QWidget* tab, const char* name);
// The byte of two digit lists, the first one high.
std::uint8_t byteOfDigitLists(const QComboBox* high, const QComboBox* low);
// The bold action button.
QPushButton* actionButton(QWidget* tab, const char* name);

} // namespace orv
