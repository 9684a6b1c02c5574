// The pre-declaration tools over a pre-declaration of 5,000 lines, each
// against the same statements run bare in the same process (see
// predecl_tools.h). Prints each tool's lines and, last, the worst ratio as
// "ratio N.NN".
//
// Usage: bench_predecl_tools [lines] [rounds]
// At four times the data: bench_predecl_tools 20000 (the declaration keeps
// its 999 items, the most one declaration has).

#include "bench/predecl_tools.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(10, atoi(argv[1])) : 5000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    double worst = 0;
    worst = std::max(worst, benchQuickUpdate(lines, rounds));
    worst = std::max(worst, benchDiibCheckAndMatching(lines, rounds));
    std::printf("ratio %.2f\n", worst);
    return 0;
}
