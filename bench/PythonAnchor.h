// The anchor the CSV benchmarks measure an import against: Python's csv
// module reading the CSV file and writing it back as a program file's
// record lines (argv[1] in, argv[2] out).
#pragma once

inline constexpr char kPythonRowForm[] =
    "import csv, sys\n"
    "with open(sys.argv[1], newline='', encoding='cp1252') as f, "
    "open(sys.argv[2], 'w', newline='', encoding='cp1252') as o:\n"
    "    for r in csv.reader(f):\n"
    "        o.write(r[0] + ''.join(',\"' + x + '\"' for x in r[1:]) + '\\r\\n')\n";
