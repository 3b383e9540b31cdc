// What kw53 init --sample does that other tools reuse.
#pragma once

#include <iosfwd>

namespace kw53host {

// Gives a price look-up file nRecords records: its records repeated in turn
// under new record numbers, so that a large store has realistic data. The
// file is replaced atomically; false (with a line on err) when it cannot be
// read, the numbers do not fit the record number width, or it cannot be
// written.
bool GrowPluFile(const char* path, int nRecords, std::ostream& err);

}  // namespace kw53host
