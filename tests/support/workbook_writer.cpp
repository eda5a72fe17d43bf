#include "tests/support/workbook_writer.h"

PointWorkbookWriter testWorkbookWriter() {
#if ROTEVAL_WORKBOOK_BUILT
  return writePointWorkbook;
#else
  return nullptr;
#endif
}
