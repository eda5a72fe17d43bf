// The results report file KIMVEL<n>.TXT: header, one row per point, bottom border.
#include "report/report.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/ending_signals.h"
#include "platform/file_descriptor.h"
#include "platform/number_text.h"
#include "platform/program_end.h"
#include "platform/shortest_decimal.h"
#include "torsor/torsor_state.h"

namespace {

// Bytes of a row in code page 437, kept with blank room after them so that a piece of a few
// dozen bytes is copied in one move of fixed size, without a library call.
struct Piece {
  static constexpr std::size_t move = 32;
  Piece() = default;
  explicit Piece(std::string cp437) : length(cp437.size()), bytes(std::move(cp437)) {
    bytes.resize(length + move);
  }
  std::size_t length = 0;
  std::string bytes;
};

// The resultant is the same at every point of a sweep, so its cell is formatted once and kept
// with the two values it shows (compared bit for bit).
struct ResultantCell {
  double z = 0;
  double norm = 0;
  Piece bytes;  // empty until formatted
  bool holds(double otherZ, double otherNorm) const {
    return bytes.length != 0 && bitsOf(z) == bitsOf(otherZ) && bitsOf(norm) == bitsOf(otherNorm);
  }
};

// A number of the table as last written in its column: some columns of a sweep repeat from
// row to row (the moment's x and z), and are copied rather than formatted again. The value is
// compared bit for bit; the column's width never changes.
struct ColumnNumber {
  std::uint64_t bits = 0;  // the last value written
  std::size_t length = 0;  // of the text kept for `bits`; 0 while none is
  char text[16];
};

// The numbers of a row, column by column.
struct RowColumns {
  ColumnNumber pointX, momentX, momentY, momentZ, momentNorm;
};

// The fixed pieces of the rows that are not plain ASCII, in code page 437: converted when the
// report opens, since the cells are written straight into the buffer, 65,535 rows at most.
struct RowPieces {
  Piece pointOpening;
  std::string resultantOpening;
  std::string resultantClosing;
};

RowPieces rowPieces() {
  return {Piece(utf8ToCp437("│ I (0, 0, ")), utf8ToCp437("│ Ri:(0, 0, "), utf8ToCp437(" │")};
}

// The open report: its descriptor (none when no report is open), the bytes not yet written (the
// first `pendingSize` of `pending`, which keeps its length so that cells are formatted straight
// into it), and the name it was created under, for the error messages.
struct OpenReport {
  FileDescriptor file;
  std::vector<char> pending;
  std::size_t pendingSize = 0;
  std::string fileName;
  ResultantCell resultantCell;
  RowColumns columns;
  RowPieces pieces;
};

OpenReport report;

// Rows are gathered here and written a block at a time: a long sweep makes one system call
// per block, not one per row: 5 for the 4.9 MB of the largest sweep. Each write costs the file
// system tens of microseconds of its own, so the blocks are large, and all of the same size.
constexpr std::size_t bufferSize = 1024 * 1024;
// Room kept past a full block for the next cell, whose numbers need not be measured first.
constexpr std::size_t cellRoom = 4096;

// What a crash handler may write of the report: the descriptor and the pending bytes as they
// stood after the last whole cell. Stored with release order and read by a handler of the same
// thread, so that it never sees a size before the bytes it counts.
struct CrashView {
  std::atomic<int> descriptor = -1;
  std::atomic<const char*> bytes = nullptr;
  std::atomic<std::size_t> size = 0;
};

CrashView crashView;

// Where the pending bytes are: changes only when the buffer is made or grows.
void showBufferToCrashes() {
  crashView.bytes.store(report.pending.data(), std::memory_order_release);
}
void showPendingToCrashes() { crashView.size.store(report.pendingSize, std::memory_order_release); }

// Run when the program cannot unwind (a crash signal, a lost X connection): the bytes produced
// so far reach the file.
void writePendingOnCrash() {
  const int descriptor = crashView.descriptor.load(std::memory_order_acquire);
  const char* bytes = crashView.bytes.load(std::memory_order_acquire);
  const std::size_t size = crashView.size.load(std::memory_order_acquire);
  if (descriptor >= 0 && bytes != nullptr) writeAll(descriptor, {bytes, size});
}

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

// Writes the first `n` pending bytes and keeps the rest, moved to the front; false when the
// system refuses some of them, and then nothing is kept. A crash meanwhile writes none of them
// again, so that the file never holds a byte twice.
bool writePendingStart(std::size_t n) {
  crashView.size.store(0, std::memory_order_release);
  const bool written = writeAll(report.file.get(), {report.pending.data(), n});
  const std::size_t kept = written ? report.pendingSize - n : 0;
  std::memmove(report.pending.data(), report.pending.data() + n, kept);
  report.pendingSize = kept;
  return written;
}

bool writePending() { return writePendingStart(report.pendingSize); }

// Gives up the file without a further error: what reached it stays in it.
void forgetReport() {
  crashView.descriptor.store(-1, std::memory_order_release);
  removeCrashRepair(writePendingOnCrash);
  report.file.reset();
  report.pendingSize = 0;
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

void flushReport() {
  if (!writePending()) failWrite();
}

// Writes one whole block and keeps the bytes past it, the start of the next one. Every block
// thus starts at a multiple of the block size in the file, which lets the page cache hold the
// file in large pieces: writing it, writing it back and emptying it again for the next report
// of that name cost about a quarter less on ext4 than with blocks that end wherever a row does.
// Out of line, so that the test after every cell stays a few instructions.
[[gnu::noinline]] void writeFullBlock() {
  if (!writePendingStart(bufferSize)) failWrite();
}

void flushWhenFull() {
  while (report.pendingSize >= bufferSize) writeFullBlock();
  showPendingToCrashes();
}

// Room for `n` more bytes after the pending ones.
char* roomFor(std::size_t n) {
  if (report.pendingSize + n > report.pending.size()) {
    crashView.bytes.store(nullptr, std::memory_order_release);  // the bytes move
    report.pending.resize(report.pendingSize + n + cellRoom);
    showBufferToCrashes();
  }
  return report.pending.data() + report.pendingSize;
}

// Adds bytes already in code page 437.
void put(std::string_view bytes) {
  std::memcpy(roomFor(bytes.size()), bytes.data(), bytes.size());
  report.pendingSize += bytes.size();
}

// The longest text of a number without decimals: 309 digits and a sign.
constexpr std::size_t longestNumberText = 310;

// One cell of a row formatted straight into the room after the pending bytes, which holds the
// longest cell: four numbers and their pieces. Nothing is checked on the way: the buffer keeps
// cellRoom past a block, and every cell or text that fills the block writes it out, so that
// the room is always there when a cell starts.
class CellWriter {
 public:
  static_assert(cellRoom >=
                4 * longestNumberText + 4 * sizeof(ColumnNumber::text) + 2 * Piece::move + 128);
  CellWriter() : start_(report.pending.data() + report.pendingSize), at_(start_) {}
  CellWriter(const CellWriter&) = delete;
  CellWriter& operator=(const CellWriter&) = delete;
  // The cell joins the pending bytes.
  ~CellWriter() { report.pendingSize += static_cast<std::size_t>(at_ - start_); }

  // Bytes already in code page 437.
  void bytes(const Piece& piece) {
    if (piece.length <= Piece::move) {
      std::memcpy(at_, piece.bytes.data(), Piece::move);
    } else {
      std::memcpy(at_, piece.bytes.data(), piece.length);
    }
    at_ += piece.length;
  }
  // A literal of plain ASCII, whose length the compiler knows.
  template <std::size_t n>
  void ascii(const char (&text)[n]) {
    std::memcpy(at_, text, n - 1);
    at_ += n - 1;
  }
  // A number without decimals, right-aligned in w, copied from the row above when its column
  // holds the same value.
  [[gnu::always_inline]] void number(ColumnNumber& column, double x, int w) {
    const std::uint64_t bits = bitsOf(x);
    if (column.length != 0 && column.bits == bits) {
      std::memcpy(at_, column.text, sizeof column.text);
      at_ += column.length;
      return;
    }
    std::size_t length = writeShortWholeNumber(at_, x, w);
    if (length == 0) length = writeWholeNumberText(at_, longestNumberText, x, w);
    if (length == needsDecimalDigits) length = writeFixedText(at_, longestNumberText, x, w, 0);
    // The text is kept once the value repeats: reading back digits just written stalls, which
    // a column that changes at every row would pay for nothing.
    if (column.bits != bits) {
      column.bits = bits;
      column.length = 0;
    } else if (length <= sizeof column.text) {
      std::memcpy(column.text, at_, sizeof column.text);
      column.length = length;
    }
    at_ += length;
  }

 private:
  char* start_;
  char* at_;
};

// Adds UTF-8 text to the file, in code page 437; nothing when no report is open.
void writeText(std::string_view utf8) {
  if (!report.file.isOpen()) return;
  put(utf8ToCp437(utf8));
  flushWhenFull();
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
  report.resultantCell = ResultantCell{};
  report.columns = RowColumns{};
  report.pieces = rowPieces();
  std::optional<FileDescriptor> file = createReportFile(report.fileName);
  if (!file) failReport(creationErrorNumber(errno), "création");
  report.file = std::move(*file);
  report.pending.resize(bufferSize + cellRoom);
  showBufferToCrashes();
  showPendingToCrashes();
  crashView.descriptor.store(report.file.get(), std::memory_order_release);
  addCrashRepair(writePendingOnCrash);
  torsorState.reportEnabled = true;
  writeHeader();
}

void writeReportPointCell() {
  if (!report.file.isOpen()) return;
  {
    CellWriter cell;
    cell.bytes(report.pieces.pointOpening);
    cell.number(report.columns.pointX, torsorState.pointI.x, 4);
    cell.ascii(")");
  }
  flushWhenFull();
}

void writeReportResultantCell() {
  if (!report.file.isOpen()) return;
  const TorsorState& t = torsorState;
  ResultantCell& cell = report.resultantCell;
  if (!cell.holds(t.resultant.z, t.resultantNorm)) {
    const RowPieces& pieces = report.pieces;
    cell.z = t.resultant.z;
    cell.norm = t.resultantNorm;
    std::string text = pieces.resultantOpening;
    appendFixedText(text, t.resultant.z, 5, 0);
    text += ')';
    appendFixedText(text, t.resultantNorm, 5, 0);
    text += pieces.resultantClosing;
    cell.bytes = Piece(std::move(text));
  }
  CellWriter{}.bytes(cell.bytes);
  flushWhenFull();
}

void writeReportMomentCell() {
  if (!report.file.isOpen()) return;
  const Vec3& m = torsorState.momentI;
  RowColumns& c = report.columns;
  {
    CellWriter cell;
    cell.ascii(" Mi:(");
    cell.number(c.momentX, m.x, 5);
    cell.ascii(", ");
    cell.number(c.momentY, m.y, 5);
    cell.ascii(", ");
    cell.number(c.momentZ, m.z, 5);
    cell.ascii(") ");
    cell.number(c.momentNorm, torsorState.momentINorm, 5);
    cell.ascii("\r\n");
  }
  flushWhenFull();
}

void closeReport() {
  if (!report.file.isOpen()) return;
  writeBorder("└", "┴", "┘");
  flushReport();
  crashView.descriptor.store(-1, std::memory_order_release);
  removeCrashRepair(writePendingOnCrash);
  torsorState.reportEnabled = false;
  // A close that fails may have lost data still on its way to the disk.
  if (!report.file.close()) failReport(diskWriteError, "fermeture");
}

void releaseReport() {
  if (report.file.isOpen()) writePending();
  forgetReport();
}
