/*
 * Matches the lines of a pre-declaration to the linked declaration file in two steps, an analysis
 * and then the match itself. The constructor takes both ids from the current row of
 * AQVLQ_PreDeclaration and shows the file's data. SpeedButton1Click() fills the counts and enables
 * the second button if something can be matched; SpeedButton2Click() asks for confirmation and
 * carries the match out. The button states enforce this order, while the calculation and the
 * database work of both steps lie in TovanEslestirme.
 */
#include "predeclarations/formTovanEsleme.h"

#include "core/datamodule.h"
#include "core/fonksiyonlar.h"
#include "core/fonksiyonlar_db.h"
#include "core/ports/ports.h"
#include "core/turkish.h"
#include "predeclarations/tovaneslestirme.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Read-only field for a value that the window fills in itself; the parent owns it.
QLineEdit *shownField(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}
} // namespace

TfrmTovanEsleme::TfrmTovanEsleme(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmTovanEsleme"));
    setWindowTitle(QStringLiteral("Tovan Kalem Diğer Eşleme"));
    EditKalemSayisi = shownField(this, "EditKalemSayisi");
    EditDosyaNo = shownField(this, "EditDosyaNo");
    EditTescilNo = shownField(this, "EditTescilNo");
    EditTescilTarihi = shownField(this, "EditTescilTarihi");
    EditBaglanmamis = shownField(this, "EditBaglanmamis");
    EditBagli = shownField(this, "EditBagli");
    EditEslenebilir = shownField(this, "EditEslenebilir");
    EditEslenemeyecek = shownField(this, "EditEslenemeyecek");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    SpeedButton1 = new QPushButton(QStringLiteral("&Analiz Et"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QPushButton(QStringLiteral("&EŞLE"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    // Stays disabled until an analysis has found matchable lines, since the match question needs
    // the count from that analysis.
    SpeedButton2->setEnabled(false);
    BitBtnKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    BitBtnKapat->setObjectName(QStringLiteral("BitBtnKapat"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Ön Beyanname Kalem Sayısı"), EditKalemSayisi);
    form->addRow(QStringLiteral("Bağlanan Tovan Dosya No"), EditDosyaNo);
    form->addRow(QStringLiteral("Bağlanan Tovan Tescil No"), EditTescilNo);
    form->addRow(QStringLiteral("Tovan Tescil Tarihi"), EditTescilTarihi);
    form->addRow(QStringLiteral("Tovan Dos. Bağlanmamış Ön Bey. Kalem Sayısı"), EditBaglanmamis);
    form->addRow(QStringLiteral("Tovan Dos. Bağlı Ön Bey. Kalem Sayısı"), EditBagli);
    form->addRow(QStringLiteral("Tovan Dos. Eşlenebilir Ön Bey. Kalem Sayısı"), EditEslenebilir);
    form->addRow(QStringLiteral("Tovan Dos. Eşlenemeyecek Ön Bey. Kalem Sayısı"), EditEslenemeyecek);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    buttons->addStretch();
    buttons->addWidget(BitBtnKapat);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addWidget(new QLabel(QStringLiteral("Analiz ve İşlemler"), this));
    l->addWidget(Memo1, 1);
    l->addLayout(buttons);
    resize(760, 620);

    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmTovanEsleme::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfrmTovanEsleme::SpeedButton2Click);
    connect(BitBtnKapat, &QPushButton::clicked, this, &QDialog::reject);

    // The ids are read once, here, so moving to another row later does not change what this window
    // works on. If the dataset is closed or has no current row, both stay 0.
    Dataset &h = DM1->query(QStringLiteral("AQVLQ_PreDeclaration"));
    if (h.isOpen() && h.currentRow() >= 0) {
        m_preDeclarationId = h.integer(QStringLiteral("PreDeclarationID"));
        m_dosyaId = h.integer(QStringLiteral("TovanDosyaID"));
    }
    try {
        QSqlQuery q = DM1->TovanDB.exec(
            QStringLiteral("SELECT DOSYAYIL, DOSYANO, TESCILNO, TESCILTARIHI FROM DOSYALAR WITH(NOLOCK) WHERE DOSYAID = %1")
                .arg(m_dosyaId));
        // Without a row for this id the file fields simply stay empty; only a database error
        // brings a message.
        if (q.next()) {
            EditDosyaNo->setText(EvrakNoFormatla(q.value(0).toInt(), q.value(1).toInt()));
            EditTescilNo->setText(q.value(2).toString());
            const QDateTime d = Database::parseDateTime(q.value(3));
            // An unregistered file may have no valid date; the field is then left blank.
            EditTescilTarihi->setText(d.isValid() ? TrFormat::date(d.date()) : QString());
        }
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
}

// Runs the analysis and decides which button may be pressed next. The ways out differ: a full run
// closes this step and may open the match, while an error or a pre-declaration without lines
// leaves the buttons as they were, so the analysis can be started again.
void TfrmTovanEsleme::SpeedButton1Click()
{
    Memo1->clear();
    Memo1->appendPlainText(QStringLiteral("Analiz ediliyor..."));
    try {
        WaitCursor wait;
        const TovanEslestirme::Analysis a = TovanEslestirme::analyse(DM1->TovanDB, m_preDeclarationId, m_dosyaId);
        EditKalemSayisi->setText(QString::number(a.lines));
        // With no lines there is nothing to report. Only the line count is filled in, and the
        // match button stays disabled.
        if (a.lines == 0)
            return;
        for (const QString &line : TovanEslestirme::analysisReport(a))
            Memo1->appendPlainText(line);
        EditBaglanmamis->setText(QString::number(a.unlinked));
        EditBagli->setText(QString::number(a.linked));
        EditEslenebilir->setText(QString::number(a.matchable));
        EditEslenemeyecek->setText(QString::number(a.notMatchable));
        // Kept for the question in SpeedButton2Click().
        m_matchable = a.matchable;
        SpeedButton1->setEnabled(false);
        // With 0 matchable lines both buttons are now disabled and only "&Kapat" is left to use.
        SpeedButton2->setEnabled(a.matchable > 0);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
}

// The question and the progress line use the count from the analysis, while the result line uses
// the number match() reports. match() is given only the two ids, not the analysis, so the two
// numbers come from separate runs.
void TfrmTovanEsleme::SpeedButton2Click()
{
    if (!Ports::dialogs().confirm(TovanEslestirme::matchQuestion(m_matchable)))
        return;
    Memo1->appendPlainText(QString());
    Memo1->appendPlainText(QString::number(m_matchable) + QStringLiteral(" Adet eşleme yapılıyor..."));
    try {
        WaitCursor wait;
        const TovanEslestirme::MatchResult r = TovanEslestirme::match(DM1->TovanDB, m_preDeclarationId, m_dosyaId);
        Memo1->appendPlainText(QStringLiteral("SONUÇ: ") + QString::number(r.matched)
                               + QStringLiteral(" Adet ön beyanname kaydı tovan dosyası ile eşlenmiştir."));
        // Lists what match() returned as unmatched below the result, so the memo keeps the
        // analysis and the outcome together.
        for (const QString &line : r.unmatched)
            Memo1->appendPlainText(line);
        // Reached only when match() did not throw: after a database error the button stays enabled
        // and the match can be tried again.
        SpeedButton2->setEnabled(false);
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
    }
}
