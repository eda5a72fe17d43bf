// The spreadsheet of the largest sweep (65,535 rows and the torsor's sheet) written by the
// export's workbook writer, against the same workbook's cells written straight through
// libxlsxwriter with the same options: what our writer adds to the library. The bench checks
// that both write the same sheets.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_machine.h"
#include "export/point_table.h"
#include "export/point_workbook.h"
#include "export/torsor_invariants.h"
#include "torsor/torsor_state.h"

namespace {

// The largest sweep's workbook contents, worked out once, before any timing.
struct LargestSweep {
  TorsorState torsor;
  TorsorInvariants invariants;
  std::vector<ExportPoint> points;
  PointWorkbook contents() const { return {torsor, invariants, points}; }
};

const LargestSweep& largestSweep() {
  static const LargestSweep sweep = [] {
    startBenchMachine(largestCount, 1);
    const TorsorState& t = torsorState;
    return LargestSweep{t, torsorInvariants(t.origin, t.resultant, t.momentO), sweptPoints()};
  }();
  return sweep;
}

// The cells of writePointWorkbook (export/point_workbook.cpp), call for call, without its
// checks, its file replacement or its texts for values no spreadsheet holds (the sweep has
// none).
class LibraryAlone {
 public:
  explicit LibraryAlone(lxw_workbook* workbook)
      : header_(workbook_add_format(workbook)), whole_(workbook_add_format(workbook)) {
    format_set_bold(header_);
    format_set_num_format(whole_, "0");
  }

  void results(lxw_worksheet* sheet, const std::vector<ExportPoint>& points) {
    worksheet_set_column(sheet, 0, 0, 8, nullptr);
    worksheet_set_column(sheet, 1, 6, 14, nullptr);
    headers(sheet, {"i", "x (cm)", "MIx (N.m)", "MIy (N.m)", "MIz (N.m)", "‖MI‖ (N.m)",
                    "‖MI‖ arrondie (N.m)"});
    lxw_row_t row = 1;
    for (const ExportPoint& p : points) {
      worksheet_write_number(sheet, row, 0, p.index, nullptr);
      worksheet_write_number(sheet, row, 1, p.x, nullptr);
      worksheet_write_number(sheet, row, 2, p.moment.x, nullptr);
      worksheet_write_number(sheet, row, 3, p.moment.y, nullptr);
      worksheet_write_number(sheet, row, 4, p.moment.z, nullptr);
      worksheet_write_number(sheet, row, 5, p.norm, nullptr);
      worksheet_write_number(sheet, row, 6, p.roundedNorm, whole_);
      ++row;
    }
  }

  void torsor(lxw_worksheet* sheet, const TorsorState& t, const TorsorInvariants& inv) {
    worksheet_set_column(sheet, 0, 0, 34, nullptr);
    worksheet_set_column(sheet, 1, 4, 12, nullptr);
    headers(sheet, {"Grandeur", "x", "y", "z", "norme", "unité"});
    lxw_row_t row = 0;
    const auto line = [&](const char* name, const char* unit, std::vector<double> values) {
      worksheet_write_string(sheet, ++row, 0, name, nullptr);
      worksheet_write_string(sheet, row, 5, unit, nullptr);
      lxw_col_t column = 1;
      for (const double v : values) worksheet_write_number(sheet, row, column++, v, nullptr);
    };
    line("Point O", "cm", {t.origin.x, t.origin.y, t.origin.z});
    line("Résultante Ro", "N", {t.resultant.x, t.resultant.y, t.resultant.z, t.resultantNorm});
    line("Moment en O, Mo (norme arrondie)", "N.m",
         {t.momentO.x, t.momentO.y, t.momentO.z, t.momentONorm});
    line("Points I de chaque côté de O", "", {static_cast<double>(t.pointCount)});
    line("Pas des points I", "cm", {static_cast<double>(t.step)});
    line("Invariant scalaire Ro · Mo", "N².m", {inv.scalarInvariant});
    line("Pas du torseur p = Ro · Mo / Ro²", "m", {inv.pitch});
    const Vec3& a = inv.axisPoint;
    const Vec3& u = inv.axisDirection;
    const Vec3& m = inv.minimumMoment;
    line("Axe central : point A le plus proche de O", "cm", {a.x, a.y, a.z});
    line("Axe central : direction u = Ro / |Ro|", "", {u.x, u.y, u.z});
    line("Moment minimal (sur l’axe central)", "N.m", {m.x, m.y, m.z, inv.minimumMomentNorm});
  }

 private:
  void headers(lxw_worksheet* sheet, std::initializer_list<const char*> names) {
    lxw_col_t column = 0;
    for (const char* name : names) worksheet_write_string(sheet, 0, column++, name, header_);
    worksheet_freeze_panes(sheet, 1, 0);
  }

  lxw_format* header_;
  lxw_format* whole_;
};

bool writeWithLibraryAlone(const char* path, const LargestSweep& sweep) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* workbook = workbook_new_opt(path, &options);
  if (workbook == nullptr) return false;
  LibraryAlone cells(workbook);
  lxw_worksheet* results = workbook_add_worksheet(workbook, "Résultats");
  lxw_worksheet* torsor = workbook_add_worksheet(workbook, "Torseur");
  cells.results(results, sweep.points);
  cells.torsor(torsor, sweep.torsor, sweep.invariants);
  return workbook_close(workbook) == LXW_NO_ERROR;
}

std::string bytesOf(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t littleEndian(const std::string& bytes, std::size_t at, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = size; i-- > 0;)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The parts of a workbook (a zip file) by name, each as its CRC-32 and its size, from the zip's
// central directory; the document's properties, which hold the time it was made, left out.
std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> partsOf(const char* name) {
  const std::string zip = bytesOf(name);
  std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> parts;
  const std::size_t end = zip.rfind("PK\x05\x06");
  if (end == std::string::npos || end + 22 > zip.size()) return parts;
  std::size_t at = littleEndian(zip, end + 16, 4);
  for (std::uint32_t n = littleEndian(zip, end + 10, 2); n > 0 && at + 46 <= zip.size(); --n) {
    const std::size_t nameLength = littleEndian(zip, at + 28, 2);
    const std::string part = zip.substr(at + 46, nameLength);
    if (part != "docProps/core.xml")
      parts[part] = {littleEndian(zip, at + 16, 4), littleEndian(zip, at + 24, 4)};
    at += 46 + nameLength + littleEndian(zip, at + 30, 2) + littleEndian(zip, at + 32, 2);
  }
  return parts;
}

void ours(benchmark::State& state) {
  const LargestSweep& sweep = largestSweep();
  const TemporaryDirectory directory;
  for (auto _ : state) {
    const std::string failure = writePointWorkbook("KIMVEL0.xlsx", sweep.contents());
    if (!failure.empty()) state.SkipWithError(failure.c_str());
  }
}

void libraryAlone(benchmark::State& state) {
  const LargestSweep& sweep = largestSweep();
  const TemporaryDirectory directory;
  if (!writeWithLibraryAlone("LIBRARY.xlsx", sweep) ||
      writePointWorkbook("KIMVEL0.xlsx", sweep.contents()) != "" ||
      partsOf("LIBRARY.xlsx") != partsOf("KIMVEL0.xlsx") || partsOf("LIBRARY.xlsx").empty()) {
    state.SkipWithError("the reference writes another workbook than the program");
  }
  for (auto _ : state) {
    if (!writeWithLibraryAlone("LIBRARY.xlsx", sweep)) state.SkipWithError("cannot write");
  }
}

}  // namespace

BENCHMARK(ours)->Name("workbook/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(libraryAlone)->Name("workbook/libxlsxwriter")->Unit(benchmark::kMillisecond);
