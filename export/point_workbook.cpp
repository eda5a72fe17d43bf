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

// A real as a number; a value no spreadsheet can hold (an overflow) as a text saying so.
void writeReal(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, double v,
               lxw_format* format = nullptr) {
  if (std::isfinite(v)) {
    worksheet_write_number(sheet, row, column, v, format);
  } else {
    worksheet_write_string(sheet, row, column, "hors limites", nullptr);
  }
}

void writeHeaders(lxw_worksheet* sheet, std::initializer_list<const char*> headers,
                  const Formats& formats) {
  lxw_col_t column = 0;
  for (const char* header : headers)
    worksheet_write_string(sheet, 0, column++, header, formats.header);
  worksheet_freeze_panes(sheet, 1, 0);
}

void writeResults(lxw_worksheet* sheet, std::span<const ExportPoint> points,
                  const Formats& formats) {
  worksheet_set_column(sheet, 0, 0, 8, nullptr);
  worksheet_set_column(sheet, 1, 6, 14, nullptr);
  writeHeaders(
      sheet,
      {"i", "x (cm)", "MIx (N.m)", "MIy (N.m)", "MIz (N.m)", "‖MI‖ (N.m)", "‖MI‖ arrondie (N.m)"},
      formats);
  lxw_row_t row = 1;
  for (const ExportPoint& p : points) {
    worksheet_write_number(sheet, row, 0, p.index, nullptr);
    writeReal(sheet, row, 1, p.x);
    writeReal(sheet, row, 2, p.moment.x);
    writeReal(sheet, row, 3, p.moment.y);
    writeReal(sheet, row, 4, p.moment.z);
    writeReal(sheet, row, 5, p.norm);
    writeReal(sheet, row, 6, p.roundedNorm, formats.whole);
    ++row;
  }
}

// One line of the torsor sheet: a name, up to three components, a norm, a unit.
class TorsorRows {
 public:
  explicit TorsorRows(lxw_worksheet* sheet) : sheet_(sheet) {}

  void vector(const char* name, const Vec3& v, const char* unit) {
    start(name, unit);
    writeReal(sheet_, row_, 1, v.x);
    writeReal(sheet_, row_, 2, v.y);
    writeReal(sheet_, row_, 3, v.z);
  }
  void vectorWithNorm(const char* name, const Vec3& v, double norm, const char* unit) {
    vector(name, v, unit);
    writeReal(sheet_, row_, 4, norm);
  }
  void scalar(const char* name, double v, const char* unit) {
    start(name, unit);
    writeReal(sheet_, row_, 1, v);
  }
  void note(const char* text) {
    ++row_;
    worksheet_write_string(sheet_, row_, 0, text, nullptr);
  }

 private:
  void start(const char* name, const char* unit) {
    ++row_;
    worksheet_write_string(sheet_, row_, 0, name, nullptr);
    worksheet_write_string(sheet_, row_, 5, unit, nullptr);
  }

  lxw_worksheet* sheet_;
  lxw_row_t row_ = 0;
};

void writeTorsor(lxw_worksheet* sheet, const PointWorkbook& contents, const Formats& formats) {
  const TorsorState& t = contents.torsor;
  worksheet_set_column(sheet, 0, 0, 34, nullptr);
  worksheet_set_column(sheet, 1, 4, 12, nullptr);
  writeHeaders(sheet, {"Grandeur", "x", "y", "z", "norme", "unité"}, formats);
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
  Formats formats{workbook_add_format(workbook), workbook_add_format(workbook)};
  format_set_bold(formats.header);
  format_set_num_format(formats.whole, "0");
  lxw_worksheet* results = workbook_add_worksheet(workbook, "Résultats");
  lxw_worksheet* torsor = workbook_add_worksheet(workbook, "Torseur");
  writeResults(results, contents.points, formats);
  writeTorsor(torsor, contents, formats);
  const lxw_error error = workbook_close(workbook);
  if (error != LXW_NO_ERROR) return lxw_strerror(error);
  return file.commit();
}
