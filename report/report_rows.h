// The three cells of a row of the report, one point each row, as the file holds them (code page
// 437): what the rows show, written with the general number texts.
#pragma once

#include <string>

#include "torsor/torsor_state.h"

// "│ I (0, 0,  -20)": the point, its x in 4 characters.
std::string pointCellText(double x);
// "│ Ri:(0, 0,    40)   40 │": the resultant's z and its norm, in 5 characters each.
std::string resultantCellText(double z, double norm);
// " Mi:(    0,     4,    30)    30" and the end of the row: the moment's components and its
// rounded norm, in 5 characters each.
std::string momentCellText(const Vec3& moment, double norm);
