#pragma once
// Matching of a pre-declaration's lines against the detail rows
// (KALEMDIGER) of its linked declaration file: a line is linked when its
// KalemDigerID is a detail row of that file; an unlinked line is matchable
// when exactly one detail row of the file carries its job order, invoice,
// part, quantity (as a number) and unit, not counting the rows linked lines
// hold, and no other line of the run has that row as its one candidate
// (each row goes to one line at most). The analysis reads the lines and
// the file's rows set-based; the match writes every matchable line's
// KalemDigerID and item number (KalemSiraNo) in one transaction.

#include <QHash>
#include <QString>
#include <QStringList>

class Database;

namespace TovanEslestirme {

struct Candidate {
    int kalemDigerId = 0;
    int kalemSiraNo = 0;
};

struct Analysis {
    int lines = 0, linked = 0, unlinked = 0, matchable = 0, notMatchable = 0;
    // Findings of the unmatchable lines, in line order.
    QStringList findings;
    // The one candidate of each matchable line, by PreDeclarationLineID.
    QHash<int, Candidate> matches;
};

Analysis analyse(Database &db, int preDeclarationId, int tovanDosyaId);

// What a match run did: the number of lines matched, and the findings of
// the lines it left unmatched, in line order.
struct MatchResult {
    int matched = 0;
    QStringList unmatched;
};
// Writes the matches of a fresh analysis in one transaction, blockSize
// lines to a statement.
MatchResult match(Database &db, int preDeclarationId, int tovanDosyaId, int blockSize = 500);

// The memo lines of an analysis run, after "Analiz ediliyor...".
QStringList analysisReport(const Analysis &a);
QString matchQuestion(int matchable);

} // namespace TovanEslestirme
