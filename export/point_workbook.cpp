// The spreadsheet through libxlsxwriter, in its constant-memory mode: each row goes to the
// library's temporary file as soon as it is written, so a sweep of 65,535 points costs no more
// memory than one of five.
#include "export/point_workbook.h"

#include <xlsxwriter.h>

#include <cmath>
#include <string>

#include "platform/file_replacement.h"

namespace {

struct Formats {
  lxw_format* header;
  lxw_format* whole;  // the rounded norms, as the report shows them
};

// A worksheet whose every call is checked: the first failure is kept, and the workbook that
// holds it is not written.
class Sheet {
 public:
  explicit Sheet(lxw_worksheet* sheet) : sheet_(sheet) {}

  void columns(lxw_col_t first, lxw_col_t last, double width) {
    check(worksheet_set_column(sheet_, first, last, width, nullptr));
  }
  // A real as a number; a value no spreadsheet can hold (an overflow) as a text saying so.
  void real(lxw_row_t row, lxw_col_t column, double v, lxw_format* format = nullptr) {
    if (std::isfinite(v)) {
      check(worksheet_write_number(sheet_, row, column, v, format));
    } else {
      text(row, column, "hors limites");
    }
  }
  void text(lxw_row_t row, lxw_col_t column, const char* t, lxw_format* format = nullptr) {
    check(worksheet_write_string(sheet_, row, column, t, format));
  }
  void headers(std::initializer_list<const char*> names, const Formats& formats) {
    lxw_col_t column = 0;
    for (const char* name : names) text(0, column++, name, formats.header);
    worksheet_freeze_panes(sheet_, 1, 0);
  }
  lxw_error error() const { return error_; }

 private:
  void check(lxw_error error) {
    if (error_ == LXW_NO_ERROR) error_ = error;
  }

  lxw_worksheet* sheet_;
  lxw_error error_ = LXW_NO_ERROR;
};

void writeResults(Sheet& sheet, std::span<const ExportPoint> points, const Formats& formats) {
  sheet.columns(0, 0, 8);
  sheet.columns(1, 6, 14);
  sheet.headers(
      {"i", "x (cm)", "MIx (N.m)", "MIy (N.m)", "MIz (N.m)", "‖MI‖ (N.m)", "‖MI‖ arrondie (N.m)"},
      formats);
  lxw_row_t row = 1;
  for (const ExportPoint& p : points) {
    sheet.real(row, 0, p.index);
    sheet.real(row, 1, p.x);
    sheet.real(row, 2, p.moment.x);
    sheet.real(row, 3, p.moment.y);
    sheet.real(row, 4, p.moment.z);
    sheet.real(row, 5, p.norm);
    sheet.real(row, 6, p.roundedNorm, formats.whole);
    ++row;
  }
}

// One line of the torsor sheet: a name, up to three components, a norm, a unit.
class TorsorRows {
 public:
  explicit TorsorRows(Sheet& sheet) : sheet_(sheet) {}

  void vector(const char* name, const Vec3& v, const char* unit) {
    start(name, unit);
    sheet_.real(row_, 1, v.x);
    sheet_.real(row_, 2, v.y);
    sheet_.real(row_, 3, v.z);
  }
  void vectorWithNorm(const char* name, const Vec3& v, double norm, const char* unit) {
    vector(name, v, unit);
    sheet_.real(row_, 4, norm);
  }
  void scalar(const char* name, double v, const char* unit) {
    start(name, unit);
    sheet_.real(row_, 1, v);
  }
  void note(const char* text) { sheet_.text(++row_, 0, text); }

 private:
  void start(const char* name, const char* unit) {
    sheet_.text(++row_, 0, name);
    sheet_.text(row_, 5, unit);
  }

  Sheet& sheet_;
  lxw_row_t row_ = 0;
};

void writeTorsor(Sheet& sheet, const PointWorkbook& contents, const Formats& formats) {
  const TorsorState& t = contents.torsor;
  sheet.columns(0, 0, 34);
  sheet.columns(1, 4, 12);
  sheet.headers({"Grandeur", "x", "y", "z", "norme", "unité"}, formats);
  TorsorRows rows(sheet);
  rows.vector("Point O", t.origin, "cm");
  rows.vectorWithNorm("Résultante Ro", t.resultant, t.resultantNorm, "N");
  rows.vectorWithNorm("Moment en O, Mo (norme arrondie)", t.momentO, t.momentONorm, "N.m");
  rows.scalar("Points I de chaque côté de O", t.pointCount, "");
  rows.scalar("Pas des points I", t.step, "cm");
  const TorsorInvariants& inv = contents.invariants;
  rows.scalar("Invariant scalaire Ro · Mo", inv.scalarInvariant, "N².m");
  if (inv.couple) {
    rows.note("Ro est nulle : le torseur est un couple, sans axe central.");
    return;
  }
  rows.scalar("Pas du torseur p = Ro · Mo / Ro²", inv.pitch, "m");
  rows.vector("Axe central : point A le plus proche de O", inv.axisPoint, "cm");
  rows.vector("Axe central : direction u = Ro / |Ro|", inv.axisDirection, "");
  rows.vectorWithNorm("Moment minimal (sur l’axe central)", inv.minimumMoment,
                      inv.minimumMomentNorm, "N.m");
}

// Both sheets of the workbook, or why they could not be made or written.
std::string writeSheets(lxw_workbook* workbook, const PointWorkbook& contents) {
  const Formats formats{workbook_add_format(workbook), workbook_add_format(workbook)};
  // In the constant-memory mode each sheet holds a temporary file: none when the process is
  // out of descriptors.
  lxw_worksheet* results = workbook_add_worksheet(workbook, "Résultats");
  lxw_worksheet* torsor = workbook_add_worksheet(workbook, "Torseur");
  if (formats.header == nullptr || formats.whole == nullptr || results == nullptr ||
      torsor == nullptr) {
    return "cannot make its sheets (a temporary file or memory is missing)";
  }
  format_set_bold(formats.header);
  format_set_num_format(formats.whole, "0");
  Sheet resultsSheet(results);
  writeResults(resultsSheet, contents.points, formats);
  Sheet torsorSheet(torsor);
  writeTorsor(torsorSheet, contents, formats);
  for (const lxw_error error : {resultsSheet.error(), torsorSheet.error()}) {
    if (error != LXW_NO_ERROR) return lxw_strerror(error);
  }
  return {};
}

}  // namespace

std::string writePointWorkbook(const std::filesystem::path& path, const PointWorkbook& contents) {
  // The library reports its own failures on standard error, over the program's screen: a file
  // that cannot be made is found out before it is asked to.
  FileReplacement file(path);
  if (!file.failure().empty()) return file.commit();
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  // The library opens the file itself, at its close: through the partial file's descriptor, so
  // that it writes into that file whatever was put under its name.
  const std::string name = file.nameForWriter();
  lxw_workbook* workbook = workbook_new_opt(name.c_str(), &options);
  if (workbook == nullptr) return "cannot start the workbook";
  if (const std::string failure = writeSheets(workbook, contents); !failure.empty()) {
    lxw_workbook_free(workbook);  // nothing written: the partial file goes with `file`
    return failure;
  }
  const lxw_error error = workbook_close(workbook);
  if (error != LXW_NO_ERROR) return lxw_strerror(error);
  return file.commit();
}
