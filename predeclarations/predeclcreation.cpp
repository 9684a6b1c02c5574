/*
 * Carries the selection window's work from listing to build, with the listed rows in a dataset of
 * DM1 and the marks, regime code and type in the object itself. load has to run first, because it
 * opens that dataset and fills the marks that tamam tests. setRegimeCode and setTypeIndex then
 * settle the code and the type, and both copy the type to DM1->SecimBeyanTuru. tamam first applies
 * the stops that need no further reading, then reads the source rows, passes them through
 * windowChecks and hands the same rows to the builder.
 */
#include "predeclarations/predeclcreation.h"

#include "core/calc/batch.h"
#include "core/codecase.h"
#include "core/datamodule.h"
#include "core/db/schema.h"
#include "core/fonksiyonlar.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/turkish.h"

// The database is kept by reference and must outlive this object. Nothing is queried here, so the
// marks stay empty until load runs.
PreDeclarationCreation::PreDeclarationCreation(Database &db, PreDeclarationSelection selection)
    : m_db(db), m_sel(std::move(selection))
{
}

// The dataset belongs to DM1 and is looked up by name on each call, so its state is shared with
// whatever else uses that query.
Dataset &PreDeclarationCreation::lines() const
{
    return DM1->query(m_sel.jobOrders ? QStringLiteral("AQVLQ_Jo_JoL") : QStringLiteral("AQVLQ_Inv_InvLines"));
}

void PreDeclarationCreation::load()
{
    Dataset &ds = lines();
    // The dataset may still be open from an earlier listing; it is closed before its columns,
    // display forms and SQL are replaced.
    ds.close();
    const BuiltQuery q = SelectedLines::listing(m_sel);
    // The listing reads the columns the window shows, not every column of
    // the joined tables.
    ds.setDeclaredColumns(SelectedLines::listingColumns(m_sel.jobOrders));
    // Dates and amounts in the Turkish forms, by the joined tables' columns.
    QHash<QString, Dataset::Display> display;
    for (const char *table : {"VLQ_InvoiceLine", "VLQ_Invoice", "VLQ_JobOrderLine", "VLQ_JobOrder"}) {
        if (const Schema::Table *t = Schema::findTable(QString::fromLatin1(table))) {
            for (const Schema::Column &c : t->columns) {
                // Joined tables can share a column name, and the first table that gives the name a
                // display form decides. A column that is neither a date nor numeric is not
                // entered, so a later table may still set its form.
                if (display.contains(c.name))
                    continue;
                if (c.type == Schema::Type::DateTime)
                    display.insert(c.name, Dataset::Display::DateTime);
                else if (c.type == Schema::Type::Numeric)
                    display.insert(c.name, Dataset::Display::Amount);
            }
        }
    }
    // These columns get the amount form whatever the loop above found, since insert replaces an
    // existing entry.
    for (const char *c : {"gWeight_1", "nWeight_1", "nWeightStr", "gWeightStr", "amountStr"})
        display.insert(QString::fromLatin1(c), Dataset::Display::Amount);
    ds.setDisplay(display);
    ds.setSql(q.sql);
    ds.open(q.binds);

    IhracatYasakli = false;
    IhracatYasaklilar.clear();
    const int itemNo = ds.fieldIndex(QStringLiteral("itemNo"));
    // The set holds each part once, so both lookups below run on distinct parts however many lines
    // repeat them.
    QSet<QString> parts;
    for (int r = 0; r < ds.recordCount(); ++r)
        parts.insert(ds.value(r, itemNo).toString());
    m_banned = IhracatKontrolListesindekiler(parts);
    // The embargo marks are read for the parts themselves, not through the
    // calculated column of every line (the grid fills that for the rows it
    // shows); each marked part is one of the listed lines'.
    m_embargoed = AmbargoluParcalar(parts);
    l_ambargo = !m_embargoed.isEmpty();
    for (int r = 0; r < ds.recordCount(); ++r) {
        const QString part = ds.value(r, itemNo).toString();
        if (!m_banned.contains(part))
            continue;
        IhracatYasakli = true;
        const QString where = m_sel.jobOrders
            ? ds.value(r, QStringLiteral("HVTJobOrderID")).toString() + u'-'
                + ds.value(r, QStringLiteral("jobOrderLine")).toString()
            : ds.value(r, QStringLiteral("InvoiceNo")).toString() + u'-' + ds.value(r, QStringLiteral("line_No")).toString();
        if (!IhracatYasaklilar.isEmpty())
            IhracatYasaklilar += QStringLiteral(",\r\n");
        IhracatYasaklilar += part + u'(' + where + u')';
    }
    ds.first();
    DM1->SecimBeyanTuru = 0;
    // Direction 1 presets type 3 and every other direction type 0; a later regime code with a type
    // of its own replaces the preset.
    setTypeIndex(m_sel.direction == 1 ? 3 : 0);
}

void PreDeclarationCreation::close()
{
    DM1->query(QStringLiteral("AQVLQ_Inv_InvLines")).close();
    DM1->query(QStringLiteral("AQVLQ_Jo_JoL")).close();
}

// m_type and DM1->SecimBeyanTuru must stay equal, so the type is changed through here or
// setRegimeCode, not by assigning one of them alone.
void PreDeclarationCreation::setTypeIndex(int index)
{
    m_type = index;
    DM1->SecimBeyanTuru = index;
}

PreDeclarationCreation::RegimeView PreDeclarationCreation::setRegimeCode(const QString &code)
{
    // The upper-cased form is what gets stored, so the rule lookup, the comparison with 6323 and
    // the builder all see the same spelling.
    m_code = CodeUpperCase(code);
    RegimeView v;
    const PreDeclRules::RegimeRule rule = PreDeclRules::regimeRule(m_code);
    v.memo = rule.memo;
    // Some rules take their memo from the regime table instead of carrying a text; the name read
    // there then replaces rule.memo.
    if (rule.nameFromTable) {
        bool found = false;
        v.memo = KodAdiGetir(QStringLiteral("REJIMKODLARI"), m_code, found);
    }
    v.exportBanVisible = rule.exportBanVisible;
    // A negative index means the rule names no type, and the one already chosen stays. With type 3
    // preset, a rule giving -1 leaves 3, while a rule giving 0 changes it to 0.
    if (rule.typeIndex >= 0)
        m_type = rule.typeIndex;
    DM1->SecimBeyanTuru = m_type;
    return v;
}

QString PreDeclarationCreation::referencesMemo(const QStringList &entries)
{
    QStringList memo = {QStringLiteral("Bazı iş emri kalemlerinin referans beyannameleri için INTAC paketi gönderilmemiş!"),
                        QStringLiteral("6323 Rejimi için devam edilemez."),
                        QStringLiteral("Eğer ön beyanname oluşturmak için devam etmek istiyorsanız <Devam İçin Onayla> "
                                       "butonuna basınız."),
                        QString()};
    memo += entries;
    return memo.join(u'\n');
}

// Works in three steps: collect the distinct references of all job-order lines, ask the database
// which of them are closed, then walk the lines again to name those left over. A reference without
// a matching file, pre-declaration or message counts as unclosed, because the inner joins return
// no row for it.
QStringList PreDeclarationCreation::unclosedReferences(const SelectedRows &rows)
{
    QSet<int> ids;
    for (const JobOrderLineSource &j : rows.jobOrderLines)
        ids.insert(j.JobOrderLineID);
    const QHash<int, QList<RegimeSpecificRow>> specific = PreDeclBuild::regimeSpecificRows(ids);
    QSet<QString> refs;
    for (const auto &list : specific) {
        for (const RegimeSpecificRow &r : list) {
            if (!r.refRegistrationNo.isEmpty())
                refs.insert(r.refRegistrationNo);
        }
    }
    // The references whose declaration has an accepted closing message.
    QSet<QString> closed;
    calc::eachByKey(QStringLiteral("SELECT DISTINCT K.KeyText FROM %1 INNER JOIN DOSYALAR AS D WITH(NOLOCK) "
                                   "ON D.TESCILNO = K.KeyText "
                                   "INNER JOIN VLQ_PreDeclaration AS PD WITH(NOLOCK) ON PD.TovanDosyaID = D.DOSYAID "
                                   "INNER JOIN VLQ_MessageRelation AS R WITH(NOLOCK) ON R.RelationRecordId = PD.PreDeclarationID "
                                   "AND R.RelationType = 'DECL' "
                                   "INNER JOIN VLQ_Message AS M WITH(NOLOCK) ON M.MessageID = R.MessageID "
                                   "WHERE M.ActionCode = 'IN' AND M.Status = 1"),
                    refs, [&](const Dataset &q, int r) { closed.insert(calc::txt(q, r, QStringLiteral("KeyText"))); });
    // Entries are made per line and not per reference, so one unclosed reference used by two lines
    // is listed twice, each time with its own job order and line number.
    QStringList entries;
    for (const JobOrderLineSource &j : rows.jobOrderLines) {
        for (const RegimeSpecificRow &r : specific.value(j.JobOrderLineID)) {
            if (!r.refRegistrationNo.isEmpty() && !closed.contains(r.refRegistrationNo))
                entries << j.HVTJobOrderID + QStringLiteral(" / ") + SayiSifirDoldur(j.jobOrderLine, 4)
                        + QStringLiteral(" - ") + r.refRegistrationNo;
        }
    }
    entries.sort();
    return entries;
}

// The questions come before the BTB rule, and the first refusal ends the checks. The BTB rule
// reads the payment type and form number from the invoice, directly in invoice mode and through
// the job-order line's invoice in the other.
bool PreDeclarationCreation::windowChecks(const SelectedRows &rows)
{
    Dialogs &d = Ports::dialogs();
    if (m_sel.jobOrders && m_code == u"6323") {
        const QStringList entries = unclosedReferences(rows);
        // The callback is tested before it is called, so an unset one counts as a refusal. With no
        // entries it is not called at all.
        if (!entries.isEmpty() && !(confirmReferences && confirmReferences(referencesMemo(entries))))
            return false;
    }
    if (l_ambargo && !d.confirm(QStringLiteral("Ambargolu Malzeme Var!!!\r\rDevam Etmek İstiyor musunuz?")))
        return false;
    if (!PreDeclRules::btbChecked(m_code))
        return true;
    if (!m_sel.jobOrders) {
        // Every listed invoice is held to the rule, not only the one of the
        // line the list happens to stand on.
        for (const InvoiceLineSource &l : rows.invoiceLines) {
            if (PreDeclRules::btbMissing(l.paymentType, l.BTBFormNo)) {
                d.error(QStringLiteral("Bu fatura için BTB Form No su Boş olduğu için \r\nÖn Beyanname oluşturulamaz!"));
                return false;
            }
        }
        return true;
    }
    // Unlike invoice mode, which stops at the first hit, this collects the invoice numbers of all
    // offending lines for one message. A line without an invoice is passed over, and an invoice
    // reached by several lines is named once for each.
    QString missing;
    for (const JobOrderLineSource &j : rows.jobOrderLines) {
        const InvoiceLineSource *i = j.invoice();
        if (i && PreDeclRules::btbMissing(i->paymentType, i->BTBFormNo))
            missing += u' ' + i->InvoiceNo;
    }
    if (missing.isEmpty())
        return true;
    d.error(missing + QStringLiteral("\r\n") + QStringLiteral("faturaları için BTB Form No su Boş olduğu için ")
            + QStringLiteral("\r\n") + QStringLiteral("Ön Beyanname oluşturulamaz!"));
    return false;
}

bool PreDeclarationCreation::tamam(int focusedLine)
{
    // Reset first, so an attempt stopped by a check does not keep the result of an earlier one.
    onBeyannameOlusturuldu = false;
    const QStringList stops = PreDeclRules::windowStops(
        {m_sel.jobOrders, m_code, m_type, l_ambargo, IhracatYasakli, IhracatYasaklilar});
    // Every stop is shown before returning, so the user sees all the reasons in one attempt.
    for (const QString &s : stops)
        Ports::dialogs().error(s);
    if (!stops.isEmpty())
        return false;
    SelectedRows rows;
    // A database error while reading the rows or in the checks is shown and keeps the window open,
    // just as a refused check does.
    try {
        rows = PreDeclBuild::readRows(m_db, m_sel, lines().recordCount());
        if (!windowChecks(rows))
            return false;
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return false;
    }
    PreDeclarationBuilder builder(m_db);
    builder.progress = progress;
    outcome = builder.PreDecDataPost({m_sel, m_code, m_type, focusedLine}, rows);
    // Whether anything was created is read from here and not from the return value, which is true
    // even when the build created nothing.
    onBeyannameOlusturuldu = outcome.created;
    return true;
}
