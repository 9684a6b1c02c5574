// The maintenance batches on a fixture: the rows each changes and the rows it
// must leave alone.

#include "messages/dosyabakimi.h"
#include "tests/support/fixturedb.h"

#include <QtTest>

using namespace DosyaBakimi;

namespace {

// Builds one INSERT from a column-to-value map and returns the new row's id as an int. One walk
// over the map fills the names, the question marks and the bound values, so the three stay in
// step. Only the values are bound: the table and column names go into the SQL text as they are.
int insert(FixtureDb &fx, const QString &table, const QVariantMap &values)
{
    QStringList cols, marks;
    QVariantList binds;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        binds << it.value();
    }
    return int(fx.db().insert(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u',')), binds));
}

// Null and empty text both come back as an empty string here, so a test that must see a real NULL
// asks scalar() and isNull() itself.
QString column(FixtureDb &fx, const QString &sql, int id)
{
    return fx.db().scalar(sql, {id}).toString();
}

} // namespace

// Each test, and each row of a _data table, builds its own FixtureDb, so the ids and counts of one
// case do not depend on another. The slots ending in _data feed the test of the same name.
class TestDosyaBakimi : public QObject {
    Q_OBJECT
private slots:
    void jobOrderIds();
    void stopKeepsWhatWasDone();
    void duplicates_data();
    void duplicates();
    void failureKeepsEarlierBlocks_data();
    void failureKeepsEarlierBlocks();
};

void TestDosyaBakimi::jobOrderIds()
{
    FixtureDb fx;
    // All messages get the same MessageTime, so the lists expected below are simply in the order
    // of insertion.
    const auto msg = [&](const QString &action, const QString &inOut, int status, const QVariant &hvt,
                         const QString &xml) {
        return insert(fx, "VLQ_Message", {{"ActionCode", action}, {"InOut", inOut}, {"Status", status},
                                          {"HVTJobOrderID", hvt}, {"MessageXML", xml},
                                          {"MessageTime", QDateTime(QDate(2024, 3, 1), QTime(9, 0))}});
    };
    const QString withId = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ImpExpInterface><jobOrder><jobOrderId>HVT-9</jobOrderId>"
        "</jobOrder></ImpExpInterface>");
    // These five are the batch's candidates: outgoing, status 1 and no job-order id yet. The first
    // two differ in how the id is missing, a null variant and a null string.
    const int filled = msg("T", "GIDEN", 1, QVariant(), withId);
    const int emptyId = msg("J", "GIDEN", 1, QString(), withId);
    const int noJobOrder = msg("T", "GIDEN", 1, QVariant(), "<ImpExpInterface><cb>1</cb></ImpExpInterface>");
    // The jobOrder element is not closed, so this text is not well-formed XML. The next message
    // can be parsed but carries a document type with an entity; both end up with an empty progress
    // text and no id.
    const int unreadable = msg("T", "GIDEN", 1, QVariant(), "<ImpExpInterface><jobOrder>");
    const int dtd = msg("T", "GIDEN", 1, QVariant(), "<!DOCTYPE x [<!ENTITY a \"b\">]><ImpExpInterface/>");
    // From here on each message breaks exactly one condition of the selection: the action code,
    // the direction, the status, and last an id that is already there.
    const int declaration = msg("DECL", "GIDEN", 1, QVariant(), withId);
    const int incoming = msg("T", "GELEN", 1, QVariant(), withId);
    const int failed = msg("T", "GIDEN", 10, QVariant(), withId);
    const int hasOne = msg("T", "GIDEN", 1, "OLD", withId);

    QCOMPARE(messagesWithoutJobOrder(fx.db()), (QList<int>{filled, emptyId, noJobOrder, unreadable, dtd}));
    QStringList shown;
    // Returning true lets the batch go on; the third argument is the text shown for the row just
    // handled.
    const JobOrderResult r = fillJobOrderIds(fx.db(), {[&](int, int, const QString &t) {
                                                 shown << t;
                                                 return true;
                                             }});
    // done counts the messages walked, not those filled: five were walked, though only two get an
    // id.
    QCOMPARE(r.done, 5);
    // The text is the action code, a dash and the id found. A readable message without a job order
    // keeps the code and an empty id, while one that could not be read gives an empty text.
    QCOMPARE(shown, (QStringList{"T - HVT-9", "J - HVT-9", "T - ", "", ""}));
    const QString sql = QStringLiteral("SELECT HVTJobOrderID FROM VLQ_Message WHERE MessageID = ?");
    QCOMPARE(column(fx, sql, filled), QStringLiteral("HVT-9"));
    QCOMPARE(column(fx, sql, emptyId), QStringLiteral("HVT-9"));
    for (int untouched : {declaration, incoming, failed})
        QVERIFY(fx.db().scalar(sql, {untouched}).isNull());
    QCOMPARE(column(fx, sql, hasOne), QStringLiteral("OLD"));
    // What could not be filled is listed again.
    QCOMPARE(messagesWithoutJobOrder(fx.db()), (QList<int>{noJobOrder, unreadable, dtd}));
}

void TestDosyaBakimi::stopKeepsWhatWasDone()
{
    FixtureDb fx;
    const QString xml = QStringLiteral("<ImpExpInterface><jobOrder><jobOrderId>J</jobOrderId></jobOrder></ImpExpInterface>");
    for (int i = 0; i < 3; ++i)
        insert(fx, "VLQ_Message", {{"ActionCode", "T"}, {"InOut", "GIDEN"}, {"Status", 1}, {"MessageXML", xml},
                                   {"MessageTime", QDateTime(QDate(2024, 3, 1), QTime(9, 0))}});
    // The callback returns false after the first of three rows. Testing the total as well means a
    // wrong total would let the batch run on, and the check of done would fail.
    const JobOrderResult r = fillJobOrderIds(fx.db(), {[](int done, int total, const QString &) {
                                                 return !(done == 1 && total == 3);
                                             }});
    // The row finished before the stop counts and keeps its id, so two of the three are still
    // listed as missing one.
    QCOMPARE(r.done, 1);
    QCOMPARE(messagesWithoutJobOrder(fx.db()).size(), 2);
}

void TestDosyaBakimi::duplicates_data()
{
    // Each row: line, declaration, item, invoice, position, from the firm.
    QTest::addColumn<QList<QVariantList>>("rows");
    QTest::addColumn<QList<int>>("deleted"); // 1-based row numbers
    // The base row. The cases below change one value of it at a time to show that the value
    // belongs to the comparison.
    const QVariantList a{1, "R1", 1, "F1", 10, 1};
    QTest::newRow("three identical: the newest stays") << QList<QVariantList>{a, a, a} << QList<int>{1, 2};
    QTest::newRow("differ only in the invoice position")
        << QList<QVariantList>{a, {1, "R1", 1, "F1", 11, 1}} << QList<int>{};
    QTest::newRow("another line") << QList<QVariantList>{a, {2, "R1", 1, "F1", 10, 1}} << QList<int>{};
    QTest::newRow("the firm's row beside the office's") << QList<QVariantList>{a, {1, "R1", 1, "F1", 10, 0}}
                                                        << QList<int>{};
    // Null, empty text and 0 count as the same value. A missing last value also matches 1, the
    // firm's row, whereas the case above keeps 1 and 0 apart.
    QTest::newRow("empty and missing texts are equal")
        << QList<QVariantList>{{1, QVariant(), 0, "", 0, 1}, {1, "", QVariant(), QVariant(), QVariant(), QVariant()}}
        << QList<int>{1};
    // The seventh value marks the row as deleted beforehand. Although it is the newest, it is not
    // the copy that is kept: of the two live rows the first goes and the second stays.
    QTest::newRow("already deleted rows are left") << QList<QVariantList>{a, a, {1, "R1", 1, "F1", 10, 1, true}}
                                                   << QList<int>{1};
}

void TestDosyaBakimi::duplicates()
{
    QFETCH(QList<QVariantList>, rows);
    QFETCH(QList<int>, deleted);

    FixtureDb fx;
    const int jobOrder = insert(fx, "VLQ_JobOrder", {{"HVTJobOrderID", "J"}});
    // Maps the line numbers 1 and 2 of the data rows to real line ids. Both lines share the job
    // order and the GUID, so only the line itself tells their rows apart.
    QHash<int, int> lines;
    for (int l : {1, 2})
        lines[l] = insert(fx, "VLQ_JobOrderLine", {{"JobOrderID", jobOrder}, {"invGUID", "G"}});
    QList<int> ids;
    for (const QVariantList &r : rows)
        ids << insert(fx, "VLQ_jolRegimeSpecific",
                      {{"JobOrderLineID", lines.value(r.at(0).toInt())}, {"refRegistrationNo", r.at(1)},
                       {"refRegistrationLineNo", r.at(2)}, {"refInvoiceNo", r.at(3)}, {"refInvoiceLineNo", r.at(4)},
                       {"fromCustomer", r.at(5)}, {"deleted", r.size() > 6 ? r.at(6) : QVariant(false)}});
    // Read before the batch runs, so that processed is compared with the count the batch started
    // from.
    const int before = regimeSpecificCount(fx.db());
    const DuplicateResult r = deleteDuplicateRegimeSpecific(fx.db());
    QCOMPARE(r.processed, before);
    QCOMPARE(r.deleted, int(deleted.size()));
    QList<int> want;
    for (int n : deleted)
        want << ids.at(n - 1);
    QList<int> got;
    // Deleting only sets the flag, so the rows can still be read. The query is limited to the ids
    // inserted here and sorted, because want is built in the order of insertion.
    fx.db().forEach(QStringLiteral("SELECT jolRegimeSpecificID FROM VLQ_jolRegimeSpecific WHERE deleted = 1 "
                                   "AND jolRegimeSpecificID IN (%1) ORDER BY jolRegimeSpecificID")
                        .arg([&] {
                            QStringList s;
                            for (int id : ids)
                                s << QString::number(id);
                            return s.join(u',');
                        }()),
                    {}, [&](const QVariantList &row) { got << row.at(0).toInt(); });
    // This row carries the flag too, although the batch did not set it. It was inserted last, so
    // adding it at the end keeps want in order.
    if (rows.size() == 3 && rows.last().size() > 6)
        want << ids.last(); // deleted before the batch
    QCOMPARE(got, want);
    // A second run finds nothing more.
    QCOMPARE(deleteDuplicateRegimeSpecific(fx.db()).deleted, 0);
}

void TestDosyaBakimi::failureKeepsEarlierBlocks_data()
{
    QTest::addColumn<bool>("duplicateBatch");
    QTest::newRow("job-order ids") << false;
    QTest::newRow("duplicate regime-specific rows") << true;
}

void TestDosyaBakimi::failureKeepsEarlierBlocks()
{
    // Rows in blocks of two; the fourth row walked cannot be written
    // (another user's lock, say): the first block stays, the second is undone
    // with the failing row, and the result says how far the batch got.
    QFETCH(bool, duplicateBatch);
    FixtureDb fx;
    QList<int> walked; // in the batch's order
    QString table, key;
    if (duplicateBatch) {
        table = QStringLiteral("VLQ_jolRegimeSpecific");
        key = QStringLiteral("jolRegimeSpecificID");
        const int jobOrder = insert(fx, "VLQ_JobOrder", {{"HVTJobOrderID", "J"}});
        const int line = insert(fx, "VLQ_JobOrderLine", {{"JobOrderID", jobOrder}, {"invGUID", "G"}});
        // Five equal rows: the newest is walked first and kept, the others are deleted.
        for (int i = 0; i < 5; ++i)
            walked.prepend(insert(fx, table, {{"JobOrderLineID", line}, {"refRegistrationNo", "R1"},
                                              {"refRegistrationLineNo", 1}, {"refInvoiceNo", "F1"},
                                              {"refInvoiceLineNo", 10}, {"fromCustomer", 1}, {"deleted", false}}));
    } else {
        table = QStringLiteral("VLQ_Message");
        key = QStringLiteral("MessageID");
        const QString xml =
            QStringLiteral("<ImpExpInterface><jobOrder><jobOrderId>J</jobOrderId></jobOrder></ImpExpInterface>");
        for (int i = 0; i < 5; ++i)
            walked << insert(fx, table, {{"ActionCode", "T"}, {"InOut", "GIDEN"}, {"Status", 1}, {"MessageXML", xml},
                                         {"MessageTime", QDateTime(QDate(2024, 3, 1), QTime(9, 0))}});
    }
    // SQLite runs this trigger before the update of the fourth walked row and aborts it with the
    // given text, which must then turn up in the result's error.
    fx.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON %1 WHEN NEW.%2 = %3 "
                                   "BEGIN SELECT RAISE(ABORT, 'kayıt kilitli'); END")
                        .arg(table, key)
                        .arg(walked.at(3)));
    Progress progress;
    // Walked rows 0 and 1 form the first block, 2 and 3 the second. Row 3 fails, so row 2 is
    // undone with it and row 4 is never changed.
    progress.blockRows = 2;
    int done = 0;
    QString error;
    QList<int> changed; // committed
    if (duplicateBatch) {
        const DuplicateResult r = deleteDuplicateRegimeSpecific(fx.db(), progress);
        done = r.processed;
        error = r.error;
        // Two rows were processed but only one deleted, since the first one walked is the copy
        // that stays.
        QCOMPARE(r.deleted, 1);
        changed = {walked.at(1)};
    } else {
        const JobOrderResult r = fillJobOrderIds(fx.db(), progress);
        done = r.done;
        error = r.error;
        // total still covers all five messages, although the batch ends after two.
        QCOMPARE(r.total, 5);
        changed = {walked.at(0), walked.at(1)};
    }
    QCOMPARE(done, 2);
    QVERIFY2(error.contains(QStringLiteral("kayıt kilitli")), qPrintable(error));
    const QString where = duplicateBatch ? QStringLiteral("deleted = 1") : QStringLiteral("HVTJobOrderID = 'J'");
    QList<int> got;
    fx.db().forEach(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(key, table, where), {},
                    [&](const QVariantList &row) { got << row.at(0).toInt(); });
    // The query has no order and the duplicate batch walks from the newest id down, so both lists
    // are sorted before they are compared.
    std::sort(got.begin(), got.end());
    std::sort(changed.begin(), changed.end());
    QCOMPARE(got, changed);
    QCOMPARE(failureText(QStringLiteral("kayıt kilitli"), 2, 5),
             QStringLiteral("kayıt kilitli\r\rİşlem 2 / 5 kayıttan sonra kesildi; işlenen 2 kayıt kaydedildi."));
}

QTEST_MAIN(TestDosyaBakimi)
#include "tst_dosyabakimi.moc"
