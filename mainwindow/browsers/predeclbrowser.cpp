/*
 * Builds the checks and statements for searching pre-declarations by registration number, by year
 * and number, or by date and type. A registration number needs two steps: the caller runs
 * fileLookup, then hands the file id found to mainQuery and lineQuery. Both take their filter from
 * where, so lines and pre-declarations match as long as they get the same criteria and id.
 */
#include "mainwindow/browsers/predeclbrowser.h"

#include "core/records/rules.h"

using namespace SqlParts;

namespace PreDeclarationBrowser {

const QStringList &types()
{
    return OnBeyanTurleri();
}

std::optional<QueryRefusal> validate(const PreDeclarationCriteria &c)
{
    if (c.hasRegistrationNo())
        return std::nullopt;
    // Exactly 31 days pass: 1 January to 1 February is accepted, 2 February is refused. A reversed
    // range gives a negative count and falls through to the next test.
    if (c.start.daysTo(c.end) > 31)
        return QueryRefusal{InvoiceBrowser::MsgRangeTooLong, QueryRefusal::StartDate};
    if (c.end < c.start)
        return QueryRefusal{InvoiceBrowser::MsgStartAfterEnd, QueryRefusal::StartDate};
    return std::nullopt;
}

BuiltQuery fileLookup(const PreDeclarationCriteria &c)
{
    return {QStringLiteral("SELECT DOSYAID FROM DOSYALAR WITH(NOLOCK) WHERE TESCILNO = ?"), {c.registrationNo.trimmed()}};
}

QString fileNotFoundMessage(const PreDeclarationCriteria &c)
{
    return c.registrationNo.trimmed() + QStringLiteral(" numaralı tescile sahip ön beyanname bulunamamıştır");
}

namespace {
// Year and number are integer columns; text that is no number matches nothing.
QVariant numberOrText(const QString &typed)
{
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant(typed.trimmed());
}

SqlCondition where(const PreDeclarationCriteria &c, std::optional<int> fileId)
{
    SqlWhere w;
    // A number typed without a year already lifts the date range, while the type condition below
    // stays until both are typed.
    if (!c.hasRegistrationNo() && c.number.trimmed().isEmpty())
        w.add(dateRange(QStringLiteral("CreateTime"), c.start, c.end));
    // An index outside the list yields an empty string instead of failing.
    if (!c.hasRegistrationNo() && !c.hasYearAndNumber())
        w.add(SqlCondition{QStringLiteral("PreDeclarationType = ?"), {types().value(c.type)}});
    // With no file id the comparison is made with 0.
    if (c.hasRegistrationNo())
        w.add(QStringLiteral("TovanDosyaID = %1").arg(fileId.value_or(0)));
    // Also applies next to a registration number, so both must then fit.
    if (c.hasYearAndNumber())
        w.add(SqlCondition{QStringLiteral("PreDeclarationYear = ? AND PreDeclarationNo = ?"),
                           {numberOrText(c.year), numberOrText(c.number)}});
    if (w.isEmpty())
        w.add(QStringLiteral("1 = 1"));
    return w.joined();
}
} // namespace

BuiltQuery mainQuery(const PreDeclarationCriteria &c, std::optional<int> fileId)
{
    const SqlCondition w = where(c, fileId);
    return {QStringLiteral("SELECT * FROM VLQ_PreDeclaration WITH(NOLOCK) WHERE ") + w.sql
                + QStringLiteral(" ORDER BY PreDeclarationNo DESC"),
            w.binds};
}

BuiltQuery lineQuery(const PreDeclarationCriteria &c, std::optional<int> fileId)
{
    const SqlCondition w = where(c, fileId);
    return {QStringLiteral("SELECT * FROM VLQ_PreDeclarationLine WITH(NOLOCK) WHERE PreDeclarationID IN "
                           "(SELECT PreDeclarationID FROM VLQ_PreDeclaration WITH(NOLOCK) WHERE ")
                + w.sql + QStringLiteral(") ORDER BY PreDeclarationID,KalemSiraNo,LineFOCFlag"),
            w.binds};
}

} // namespace PreDeclarationBrowser
