// The message history, log and maintenance windows over a fixture journal:
// their lists, the message shown in the viewer and the batch commands.

#include "core/entry/radiogroup.h"
#include "messages/formMesajlar.h"
#include "tests/support/fixturedb.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {
// Builds the column names, placeholders and bind values in one pass over the map, so the nth "?"
// belongs to the nth column. Table and column names become part of the SQL text, while the values
// are bound. The result is used as the key of the new row, as for MessageID below.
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
} // namespace

class TestFormMesajlar : public QObject {
    Q_OBJECT
private slots:
    void historyAndLog();
    void maintenance();
};

void TestFormMesajlar::historyAndLog()
{
    FixtureDb fx;
    const int m = insert(fx, "VLQ_Message", {{"ActionCode", "JU"}, {"processType", "IM"}, {"InOut", "GELEN"},
                                             {"Status", 10}, {"webServiceReqId", "R1"},
                                             {"MessageXML", "<ImpExpInterface>ç</ImpExpInterface>"},
                                             {"MessageTime", QDateTime::currentDateTime()}});
    // Ties the message to the pair JO/4, which is how the history window finds it.
    insert(fx, "VLQ_MessageRelation", {{"MessageID", m}, {"RelationType", "JO"}, {"RelationRecordId", 4}});
    insert(fx, "VLQ_MessageReturn", {{"MessageID", m}, {"errorCode", "E1"}, {"errorDescription", "Bir"}});

    // Must be set before the window is built: the grids are checked straight after construction,
    // with no search pressed.
    DM1->RelationType = QStringLiteral("JO");
    DM1->RelationRecordId = 4;
    TfrmMesajGoster history;
    QCOMPARE(history.cxGrid1->model()->rowCount(), 1);
    QCOMPARE(history.cxGrid2->model()->rowCount(), 1);
    // Writes the selected message to a file and hands its path to the opener. The "ç" in the text
    // shows that the file is UTF-8.
    history.BitBtn1Click();
    const QString file = fx.appPath() + QStringLiteral("tempmessage.xml");
    QCOMPARE(fx.ports.opener->opened, QStringList{file});
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("<ImpExpInterface>ç</ImpExpInterface>"));

    // No relation row names record 5, so the new read empties the message grid and the grid of its
    // return rows.
    DM1->RelationRecordId = 5;
    history.BitBtn5Click();
    QCOMPARE(history.cxGrid1->model()->rowCount(), 0);
    QCOMPARE(history.cxGrid2->model()->rowCount(), 0);
    history.BitBtn1Click(); // nothing to show
    QCOMPARE(fx.ports.opener->opened.size(), 1);

    TfrmMesajGenel log;
    QCOMPARE(log.LabelCount->text(), QStringLiteral("Toplam Kayıt Sayısı: 1"));
    QCOMPARE(log.cxGrid2->model()->rowCount(), 1);
    // This choice leaves out the GELEN message, so the count falls from 1 to 0.
    log.RadioGroup1->setItemIndex(2);
    log.BitBtn5Click();
    QCOMPARE(log.LabelCount->text(), QStringLiteral("Toplam Kayıt Sayısı: 0"));
    log.EditReqId->setText(QStringLiteral("R1"));
    log.EditActionCode->setText(QStringLiteral("JU"));
    log.EditInvoiceNo->setText(QStringLiteral("F"));
    log.Button1Click(); // clears the request id and codes, keeps the invoice number
    QCOMPARE(log.EditReqId->text(), QString());
    QCOMPARE(log.EditActionCode->text(), QString());
    QCOMPARE(log.EditInvoiceNo->text(), QStringLiteral("F"));
    // The press above kept "F", so it is removed by hand; the request id is then the one text
    // filter left.
    log.EditInvoiceNo->clear();
    log.EditReqId->setText(QStringLiteral("R1"));
    log.BitBtn5Click(); // the request id ignores the direction
    QCOMPARE(log.LabelCount->text(), QStringLiteral("Toplam Kayıt Sayısı: 1"));
    log.BitBtn1Click();
    // The opener belongs to the fixture and counts for both windows: one file from the history,
    // one from the log.
    QCOMPARE(fx.ports.opener->opened.size(), 2);
}

void TestFormMesajlar::maintenance()
{
    FixtureDb fx;
    TfrmDosyaBakimi w;
    QCOMPARE(w.EditToplam->text(), QStringLiteral("0"));
    w.BitBtn1Click();
    QCOMPARE(fx.ports.dialogs->shown.last().text, QStringLiteral("HATA: İşleme esas kayıt bulunamadı! Devam edilemez."));

    // The job order id J7 stands only inside the XML here; no value is given for the column
    // HVTJobOrderID.
    insert(fx, "VLQ_Message", {{"ActionCode", "T"}, {"InOut", "GIDEN"}, {"Status", 1},
                               {"MessageXML", "<ImpExpInterface><jobOrder><jobOrderId>J7</jobOrderId></jobOrder>"
                                              "</ImpExpInterface>"},
                               {"MessageTime", QDateTime::currentDateTime()}});
    // A second window, since the first took its total while the table was empty.
    TfrmDosyaBakimi again;
    QCOMPARE(again.EditToplam->text(), QStringLiteral("1"));
    again.BitBtn1Click();
    // The press takes J7 from the XML into HVTJobOrderID. The message then no longer counts as
    // open: done goes to 1 and the total back to 0.
    QCOMPARE(again.EditTamamlanan->text(), QStringLiteral("1"));
    QCOMPARE(again.EditToplam->text(), QStringLiteral("0"));
    QVERIFY(again.BitBtn2->isEnabled());
    QCOMPARE(fx.db().scalar(QStringLiteral("SELECT HVTJobOrderID FROM VLQ_Message")).toString(), QStringLiteral("J7"));

    // Answers are queued before the press because the question is asked during the call. After a
    // refusal the question is still the last dialog shown, so nothing followed it.
    fx.ports.dialogs->answers.enqueue(false);
    again.BitBtn4Click();
    QCOMPARE(fx.ports.dialogs->shown.last().text,
             QStringLiteral("0 Adet RÖB bilgisi için işlem yapılacaktır. Devam etmek istiyor musunuz?"));
    fx.ports.dialogs->answers.enqueue(true);
    again.BitBtn4Click();
    QCOMPARE(fx.ports.dialogs->shown.last().text, QStringLiteral("İşlem tamamlandı."));
    // Agreeing with 0 records to handle still runs to the closing message and deletes none.
    QCOMPARE(again.EditSilinen->text(), QStringLiteral("0"));
}

QTEST_MAIN(TestFormMesajlar)
#include "tst_formmesajlar.moc"
