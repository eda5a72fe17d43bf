// The results report file KIMVEL<n>.TXT: header, one row per point, bottom border.
#include "report/report.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/cp437.h"
#include "platform/ending_signals.h"
#include "platform/file_descriptor.h"
#include "platform/number_text.h"
#include "platform/program_end.h"
#include "report/block_writer.h"
#include "report/report_rows_fast.h"
#include "torsor/torsor_state.h"

namespace {

static_assert(BlockWriter::cellRoom >= FastRowCells::longestCell);

// The open report: its descriptor (none when no report is open), its bytes on their way to it,
// the cells of its rows, and the name it was created under, for the error messages.
struct OpenReport {
  FileDescriptor file;
  BlockWriter blocks;
  FastRowCells cells;
  std::string fileName;
};

OpenReport report;

// The run-time error numbers the program ends with when the report file fails.
constexpr int pathNotFound = 3;
constexpr int noFreeHandle = 4;
constexpr int accessDenied = 5;
constexpr int diskWriteError = 101;

// Why the file could not be created, as the error number the run ends with:
//   ENOENT, ENOTDIR, ENAMETOOLONG, ELOOP: the path leads nowhere      -> 3 (path not found)
//   EMFILE, ENFILE: every file descriptor is taken                     -> 4 (no free file handle)
//   ENOSPC, EDQUOT: no room for even an empty file                     -> 101 (disk full)
//   EACCES, EPERM, EISDIR, EROFS, ETXTBSY and any other reason         -> 5 (access denied)
// A write or a close that fails is 101 whatever the reason (ENOSPC, EDQUOT, EIO, EFBIG, ...).
int creationErrorNumber(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return pathNotFound;
    case EMFILE:
    case ENFILE: return noFreeHandle;
    case ENOSPC:
    case EDQUOT: return diskWriteError;
    default: return accessDenied;
  }
}

// Creates (or empties) the report file. Only a regular file or a character device (/dev/null,
// /dev/full) is written: a FIFO would hold the run in open() or write() for as long as no reader
// comes, so one is refused at once (EACCES: error 5), whether or not a reader waits. A regular
// file is locked for the run before it is emptied: one that another run is writing is refused
// the same way, as a file shared by another program is on the PC, so that two runs never mix
// their rows in one report. Nothing when the file cannot be created, with errno telling why.
std::optional<FileDescriptor> createReportFile(const std::string& name) {
  int descriptor;
  do {
    descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno == EINTR) endRunOnEndingSignal();
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return std::nullopt;
  FileDescriptor file(descriptor);
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return std::nullopt;
  if (!S_ISREG(status.st_mode) && !S_ISCHR(status.st_mode)) {
    errno = EACCES;
    return std::nullopt;
  }
  if (S_ISREG(status.st_mode)) {
    // A file system without locks (ENOLCK, EOPNOTSUPP) writes the report as before.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      errno = EACCES;
      return std::nullopt;
    }
    if (ftruncate(descriptor, 0) != 0) return std::nullopt;
  }
  // Written as an ordinary file from here on: a device that is slow makes write() wait.
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) return std::nullopt;
  return file;
}

// "Runtime error 005 at KIMVEL0.TXT (création)."
std::string runtimeErrorText(int number, std::string_view operation) {
  std::string digits = integerText(number);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "Runtime error " + digits + " at " + report.fileName + " (" + std::string(operation) +
         ").";
}

// Gives up the file without a further error: what reached it stays in it.
void forgetReport() {
  report.blocks.stop();
  report.file.reset();
  torsorState.reportEnabled = false;
}

[[noreturn]] void failReport(int number, std::string_view operation) {
  const std::string message = runtimeErrorText(number, operation);
  forgetReport();
  endProgram(number, message, true);
}

// A write that a device held until a signal cut it: the run ends for the signal, not for the
// write, and the rest of the buffer is not tried again.
void endWhenSignalCutTheWrite() {
  if (errno != EINTR || endingSignal() == 0) return;
  forgetReport();
  endRunOnEndingSignal();
}

[[noreturn]] void failWrite() {
  endWhenSignalCutTheWrite();
  failReport(diskWriteError, "écriture");
}

// The cell just written at the end of the pending bytes joins them.
void addCell(std::size_t length) {
  if (!report.blocks.add(length)) failWrite();
}

// Adds UTF-8 text to the file, in code page 437; nothing when no report is open.
void writeText(std::string_view utf8) {
  if (!report.file.isOpen()) return;
  if (!report.blocks.put(utf8ToCp437(utf8))) failWrite();
}

void writeLine(std::string_view utf8) {
  writeText(utf8);
  writeText("\r\n");
}

std::string repeated(std::string_view piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// A border of the table: its three columns of 15, 23 and 37 rules between the given corners.
void writeBorder(std::string_view left, std::string_view middle, std::string_view right) {
  writeLine(std::string(left) + repeated("─", 15) + std::string(middle) + repeated("─", 23) +
            std::string(middle) + repeated("─", 37) + std::string(right));
}

void writeHeader() {
  const TorsorState& t = torsorState;
  writeLine(std::string(22, ' ') + "- " + t.reportFileName + " -");
  writeLine("     POINT ORIGINE (O) (" + fixedText(t.origin.x, 5, 2) + ", " +
            fixedText(t.origin.y, 5, 2) + ", " + fixedText(t.origin.z, 5, 2) + ")");
  writeLine("     RESULTANTE ORIGINE/Z (Ro) (0, 0, " + fixedText(t.resultant.z, 5, 2) +
            ")  norme = " + fixedText(t.resultantNorm, 5, 2));
  writeLine("     MOMENT ORIGINE/Z (Mo) (0, 0, " + fixedText(t.momentO.z, 5, 2) +
            ")  norme = " + fixedText(t.momentONorm, 5, 2));
  writeLine("     NOMBRE DE POINTS I : " + integerText(t.pointCount) +
            "  -  PAS : " + integerText(t.step));
  writeBorder("┌", "┬", "┐");
  writeLine("│   Point I     │Résultante (RI) & norme│      Moment en I (MI) et norme      │");
  writeBorder("├", "┼", "┤");
}

}  // namespace

void openReport() {
  releaseReport();  // at most one report file is open
  report.fileName = torsorState.reportFileName;
  report.cells = FastRowCells();
  std::optional<FileDescriptor> file = createReportFile(report.fileName);
  if (!file) failReport(creationErrorNumber(errno), "création");
  report.file = std::move(*file);
  report.blocks.start(report.file.get());
  torsorState.reportEnabled = true;
  writeHeader();
}

void writeReportPointCell() {
  if (!report.file.isOpen()) return;
  addCell(report.cells.writePointCell(report.blocks.end(), torsorState.pointI.x));
}

void writeReportResultantCell() {
  if (!report.file.isOpen()) return;
  const TorsorState& t = torsorState;
  addCell(report.cells.writeResultantCell(report.blocks.end(), t.resultant.z, t.resultantNorm));
}

void writeReportMomentCell() {
  if (!report.file.isOpen()) return;
  const TorsorState& t = torsorState;
  addCell(report.cells.writeMomentCell(report.blocks.end(), t.momentI, t.momentINorm));
}

void closeReport() {
  if (!report.file.isOpen()) return;
  writeBorder("└", "┴", "┘");
  if (!report.blocks.writePending()) failWrite();
  report.blocks.stop();
  torsorState.reportEnabled = false;
  // A close that fails may have lost data still on its way to the disk.
  if (!report.file.close()) failReport(diskWriteError, "fermeture");
}

void releaseReport() {
  if (report.file.isOpen()) static_cast<void>(report.blocks.writePending());
  forgetReport();
}
