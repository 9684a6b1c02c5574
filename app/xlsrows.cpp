// valdrest-xls: reads the rows of one .xls file for the program, in a
// process of its own, and writes them to its standard output in the form
// the program's spreadsheet reader takes them back (see
// SpreadsheetReader::writeXlsRows). The library that reads the old format
// trusts the file's own layout; here a crafted file can harm nothing but
// this short-lived process.
//   valdrest-xls <file> <sheet index from 0> <first row from 1>

#include "core/xlsx/spreadsheetreader.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fputs("valdrest-xls <dosya> <sayfa sırası> <ilk satır>\n", stderr);
        return 2;
    }
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 2;
    SpreadsheetReader::writeXlsRows(QString::fromLocal8Bit(argv[1]), std::atoi(argv[3]), std::atoi(argv[2]), out);
    out.flush();
    return 0;
}
