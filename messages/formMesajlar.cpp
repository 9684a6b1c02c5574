/*
 * Holds three dialogs: the messages of one record, a message log with filters, and maintenance
 * jobs with progress display. The two message dialogs work alike: BitBtn5Click reopens m_messages,
 * a change of row leads to messageChanged, which loads the errors of that message into m_errors,
 * and BitBtn1Click hands the XML to MesajXmlGoster. Their constructors create the datasets first,
 * then the grid models, then the selection connection, and end with a first query. The maintenance
 * dialog runs DosyaBakimi on the GUI thread and stays responsive by handling events inside the
 * step callback.
 */
#include "messages/formMesajlar.h"

#include "core/datamodule.h"
#include "core/dataset.h"
#include "core/entry/radiogroup.h"
#include "core/fonksiyonlar_db.h"
#include "core/formayar.h"
#include "core/gridmodel.h"
#include "core/ports/ports.h"
#include "core/turkish.h"
#include "core/xlsx/texcel.h"
#include "messages/dosyabakimi.h"
#include "messages/mesajgunlugu.h"
#include "core/ports/openwritten.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Sets up whole-row, single selection without editing. The handlers rely on this, as they take the
// row of the current index as the one chosen message.
QTableView *grid(QWidget *parent, const QString &name)
{
    auto *g = new QTableView(parent);
    g->setObjectName(name);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(20);
    return g;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLineEdit *box(QWidget *parent, const char *name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}

// Typing is upper-cased by the Turkish rules.
void upperCaseTyping(QLineEdit *edit)
{
    // textEdited is sent for user input only, so the setText() below does not call this handler
    // again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = TrUpperCase(text);
        if (upper == text)
            return;
        // setText() moves the cursor to the end, so the position is kept and restored. With "AC"
        // and a "b" typed in between, the text becomes "ABC" and the cursor stays at 2, ready for
        // the next letter.
        const int pos = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(pos);
    });
}

// Prepares the lower grid of both message dialogs. The query is only set here, not run: its one
// parameter, the message id, is supplied by openErrors each time another message is selected.
GridModel *errorGrid(Dataset *errors, QTableView *view, QObject *parent)
{
    // NOLOCK lets the read go on without waiting for writers, at the price that rows not yet
    // committed may appear.
    errors->setSql(QStringLiteral("SELECT * FROM VLQ_MessageReturn WITH(NOLOCK) WHERE MessageID = ? "
                                  "ORDER BY MessageReturnID"));
    errors->setCaptions({{QStringLiteral("errorCode"), QStringLiteral("Hata Kodu")},
                         {QStringLiteral("errorDescription"), QStringLiteral("Hata Açıklaması")}});
    auto *model = new GridModel(errors, {{QStringLiteral("errorCode")}, {QStringLiteral("errorDescription")}}, parent);
    view->setModel(model);
    view->setColumnWidth(0, 90);
    // The description is the last column and takes the width that the 90 pixels of the code leave
    // over.
    view->horizontalHeader()->setStretchLastSection(true);
    return model;
}

// Closing comes first, so the errors of the previous message are dropped in every case. With a
// null id the dataset then stays closed and no query is run, which is how "no message selected" is
// handled.
void openErrors(Dataset &errors, GridModel *model, const QVariant &messageId)
{
    errors.close();
    if (!messageId.isNull())
        errors.open({messageId});
    Q_UNUSED(model);
}

} // namespace

// Writes the XML to one fixed file name, so each successful write replaces the message shown
// before. AppPath is joined without a separator and therefore has to end with one.
void MesajXmlGoster(const QString &xml)
{
    const QString file = DM1->AppPath + QStringLiteral("tempmessage.xml");
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a program reading
    // tempmessage.xml does not meet a half-written one.
    QSaveFile f(file);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(xml.toUtf8());
        f.commit();
    }
    if (QFile::exists(file))
        Ports::openWritten(file);
}

// ---------------------------------------------------------------- history

TfrmMesajGoster::TfrmMesajGoster(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMesajGoster"));
    setWindowTitle(QStringLiteral("Mesaj Görüntüleme"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    cxGrid1 = grid(this, QStringLiteral("cxGrid1"));
    cxGrid2 = grid(this, QStringLiteral("cxGrid2"));
    BitBtn5 = button(this, "BitBtn5", QStringLiteral("Sorgula (F5)"));
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("Mesaj &Göster (F3)"));
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("&Kapat"));

    auto *errors = new QGroupBox(QStringLiteral("Mesaj Hataları"), this);
    (new QVBoxLayout(errors))->addWidget(cxGrid2);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(cxGrid1);
    split->addWidget(errors);
    split->setStretchFactor(0, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn5);
    buttons->addWidget(BitBtn1);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    resize(1000, 600);

    // The dialog owns the dataset through the unique_ptr, while the model below gets a plain
    // pointer to it. The parameters of the query are supplied at each opening in BitBtn5Click.
    m_messages = std::make_unique<Dataset>(DM1->TovanDB, QStringLiteral("AQVLQ_Message"));
    MesajGunlugu::setupHistory(*m_messages);
    m_errors = std::make_unique<Dataset>(DM1->TovanDB, QStringLiteral("AQVLQ_MessageReturn"));
    m_model = new GridModel(m_messages.get(),
                            {{QStringLiteral("InOut")},
                             {QStringLiteral("MessageTime")},
                             {QStringLiteral("MessageType")},
                             {QStringLiteral("processType")},
                             {QStringLiteral("ActionCode")},
                             {QStringLiteral("ActionCodeStr")},
                             {QStringLiteral("webServiceReqId")},
                             {QStringLiteral("StatusStr")}},
                            this);
    cxGrid1->setModel(m_model);
    // Widths are matched to the columns above by position: MessageTime, at index 1, gets 140. A
    // column added to the list needs a width here and a higher loop bound.
    const int widths[] = {70, 140, 90, 70, 70, 200, 260, 90};
    for (int c = 0; c < 8; ++c)
        cxGrid1->setColumnWidth(c, widths[c]);
    m_errorModel = errorGrid(m_errors.get(), cxGrid2, this);

    connect(BitBtn5, &QPushButton::clicked, this, &TfrmMesajGoster::BitBtn5Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmMesajGoster::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxGrid1, &QTableView::doubleClicked, this, &TfrmMesajGoster::BitBtn1Click);
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, &TfrmMesajGoster::BitBtn5Click);
    connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this, &TfrmMesajGoster::BitBtn1Click);
    // setModel() gives the view a new selection model, so this connection has to come after it.
    // Made earlier, it would stay with the old selection model and the error list would not follow
    // the selection.
    connect(cxGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmMesajGoster::messageChanged);
    // The list is loaded during construction, so RelationType and RelationRecordId in DM1 have to
    // be set before the dialog is created.
    BitBtn5Click();
}

// Defined in the source file, where Dataset is a complete type, because unique_ptr needs that to
// delete it.
TfrmMesajGoster::~TfrmMesajGoster() = default;

// Lists the messages of the record that DM1 names by relation type and id. The errors are closed
// first so that they don't remain beside a list that is being replaced.
void TfrmMesajGoster::BitBtn5Click()
{
    m_errors->close();
    m_messages->close();
    m_messages->open({DM1->RelationType, DM1->RelationRecordId});
    if (!m_messages->isEmpty())
        cxGrid1->selectRow(0);
    // Selecting a row can already bring messageChanged through the signal; the direct call also
    // covers an empty result, where no row is selected.
    messageChanged();
}

void TfrmMesajGoster::messageChanged()
{
    // The row of the grid is translated by sourceRow() before it is used on the dataset. Without a
    // current row it becomes -1, which turns into a null id and leaves the error dataset closed.
    const int row = cxGrid1->currentIndex().isValid() ? m_model->sourceRow(cxGrid1->currentIndex().row()) : -1;
    openErrors(*m_errors, m_errorModel,
               row >= 0 ? m_messages->value(row, QStringLiteral("MessageID")) : QVariant());
}

void TfrmMesajGoster::BitBtn1Click()
{
    if (m_messages->isEmpty() || !cxGrid1->currentIndex().isValid())
        return;
    // GridModel::value() is given the grid row itself, so no translation is done here. The XML is
    // read from the opened row although no column shows it.
    MesajXmlGoster(m_model->value(cxGrid1->currentIndex().row(), QStringLiteral("MessageXML")).toString());
}

// ---------------------------------------------------------------- log

TfrmMesajGenel::TfrmMesajGenel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMesajGenel"));
    setWindowTitle(QStringLiteral("Valdrest Gelen/Giden Mesaj Görüntüleme"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Both dates start at today, so the query at the end of the constructor asks for the current
    // day alone.
    const auto dateEdit = [this](const char *name) {
        auto *d = new QDateEdit(QDate::currentDate(), this);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        d->setCalendarPopup(true);
        return d;
    };
    DateTimePicker1 = dateEdit("DateTimePicker1");
    DateTimePicker2 = dateEdit("DateTimePicker2");
    // The position of a caption is what goes into the filter as direction: 0 for all messages, 1
    // for Gelen, 2 for Giden. Reordering the captions would change what logSql() is asked for; the
    // same holds for the status group below.
    RadioGroup1 = new RadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("Mesaj Yönü"),
                                 {QStringLiteral("Tüm Mesajlar"), QStringLiteral("Gelen"), QStringLiteral("Giden")}, 1,
                                 this);
    RadioGroup2 = new RadioGroup(QStringLiteral("RadioGroup2"), QStringLiteral("Statü"),
                                 {QStringLiteral("Tüm Mesajlar"), QStringLiteral("Başarılı Oanlar"),
                                  QStringLiteral("Hata Alanlar")},
                                 0, this);
    EditReqId = box(this, "EditReqId");
    EditProcessType = box(this, "EditProcessType");
    EditActionCode = box(this, "EditActionCode");
    EditInvoiceNo = box(this, "EditInvoiceNo");
    EditInvGUID = box(this, "EditInvGUID");
    // EditReqId is left out on purpose of the loop's list of fields: its text goes to the filter
    // as typed, while these four are upper-cased during entry.
    for (QLineEdit *e : {EditProcessType, EditActionCode, EditInvoiceNo, EditInvGUID})
        upperCaseTyping(e);
    EditReqId->setMinimumWidth(270);
    EditProcessType->setMaximumWidth(60);
    EditActionCode->setMaximumWidth(80);
    EditInvoiceNo->setMinimumWidth(200);
    EditInvGUID->setMinimumWidth(270);
    Button1 = button(this, "Button1", QStringLiteral("X"));
    Button1->setMaximumWidth(30);
    BitBtn5 = button(this, "BitBtn5", QStringLiteral("Sorgula (F5)"));
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("Mesaj &Göster (F3)"));
    BitBtn3 = button(this, "BitBtn3", QStringLiteral("Excel'e Çıkar..."));
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("&Kapat"));
    LabelCount = new QLabel(QStringLiteral("Toplam Kayıt Sayısı: -"), this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    cxGrid1 = grid(this, QStringLiteral("cxGrid1"));
    cxGrid2 = grid(this, QStringLiteral("cxGrid2"));

    auto *filters = new QGridLayout;
    filters->addWidget(new QLabel(QStringLiteral("Başlangıç Tarihi"), this), 0, 0);
    filters->addWidget(DateTimePicker1, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("Bitiş Tarihi"), this), 1, 0);
    filters->addWidget(DateTimePicker2, 1, 1);
    filters->addWidget(RadioGroup1, 0, 2, 2, 1);
    filters->addWidget(RadioGroup2, 0, 3, 2, 1);
    auto *reqRow = new QHBoxLayout;
    reqRow->addWidget(EditReqId);
    reqRow->addWidget(Button1);
    auto *texts = new QFormLayout;
    texts->addRow(QStringLiteral("Web Servis İstem Numarası"), reqRow);
    texts->addRow(QStringLiteral("İşlem Tipi"), EditProcessType);
    texts->addRow(QStringLiteral("Aksiyon Kodu"), EditActionCode);
    auto *texts2 = new QFormLayout;
    texts2->addRow(QStringLiteral("Fatura No"), EditInvoiceNo);
    texts2->addRow(QStringLiteral("Fatura GUID"), EditInvGUID);
    texts2->addRow(LabelCount);
    filters->addLayout(texts, 0, 4, 2, 1);
    filters->addLayout(texts2, 0, 5, 2, 1);
    filters->setColumnStretch(4, 1);
    filters->setColumnStretch(5, 1);

    auto *errors = new QGroupBox(QStringLiteral("Mesaj Hataları"), this);
    (new QVBoxLayout(errors))->addWidget(cxGrid2);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(cxGrid1);
    split->addWidget(errors);
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn5);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    resize(1300, 1000);

    // The statement that this dataset runs is set anew in BitBtn5Click, since it is built from the
    // filter fields at each query.
    m_messages = std::make_unique<Dataset>(DM1->TovanDB, QStringLiteral("AQVLQ_Message"));
    MesajGunlugu::setupLog(*m_messages);
    m_errors = std::make_unique<Dataset>(DM1->TovanDB, QStringLiteral("AQVLQ_MessageReturn"));
    m_model = new GridModel(m_messages.get(),
                            {{QStringLiteral("InOutStr")},
                             {QStringLiteral("InOut")},
                             {QStringLiteral("MessageID")},
                             {QStringLiteral("MessageTime")},
                             {QStringLiteral("MessageType")},
                             {QStringLiteral("processType")},
                             {QStringLiteral("ActionCode")},
                             {QStringLiteral("ActionCodeStr")},
                             {QStringLiteral("webServiceReqId")},
                             {QStringLiteral("StatusStr")},
                             {QStringLiteral("MesajAidiyetStr")},
                             {QStringLiteral("MesajAidiyetAnahtarStr")}},
                            this);
    cxGrid1->setModel(m_model);
    // Matched by position to the twelve columns above: MessageID, at index 2, gets 70 and
    // webServiceReqId, at index 8, gets 260. List, widths and loop bound have to change together.
    const int widths[] = {40, 70, 70, 140, 90, 70, 70, 190, 260, 80, 110, 220};
    for (int c = 0; c < 12; ++c)
        cxGrid1->setColumnWidth(c, widths[c]);
    m_errorModel = errorGrid(m_errors.get(), cxGrid2, this);

    connect(BitBtn5, &QPushButton::clicked, this, &TfrmMesajGenel::BitBtn5Click);
    connect(Button1, &QPushButton::clicked, this, &TfrmMesajGenel::Button1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmMesajGenel::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmMesajGenel::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // A click in either radio group queries at once, whereas changed dates and texts wait for the
    // next query.
    connect(RadioGroup1, &RadioGroup::clicked, this, &TfrmMesajGenel::BitBtn5Click);
    connect(RadioGroup2, &RadioGroup::clicked, this, &TfrmMesajGenel::BitBtn5Click);
    connect(cxGrid1, &QTableView::doubleClicked, this, &TfrmMesajGenel::BitBtn1Click);
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, &TfrmMesajGenel::BitBtn5Click);
    connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this, &TfrmMesajGenel::BitBtn1Click);
    connect(cxGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmMesajGenel::messageChanged);
    BitBtn5Click();
}

TfrmMesajGenel::~TfrmMesajGenel() = default;

// The height is fitted at each show to the screen the dialog is on, starting from 1000 and not
// from the current height; the width is kept.
void TfrmMesajGenel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *s = screen())
        resize(width(), YukseklikSinirla(1000, s->availableGeometry()));
}

// Copies the fields into a Filtre, has logSql() build the query from it and reopens the list. The
// sql and params of one Sorgu belong together, as the values have to match the placeholders of
// that statement.
void TfrmMesajGenel::BitBtn5Click()
{
    MesajGunlugu::Filtre f;
    f.start = DateTimePicker1->date();
    f.end = DateTimePicker2->date();
    f.direction = RadioGroup1->itemIndex();
    f.status = RadioGroup2->itemIndex();
    f.requestId = EditReqId->text();
    f.processType = EditProcessType->text();
    f.actionCode = EditActionCode->text();
    f.invoiceNo = EditInvoiceNo->text();
    f.invGuid = EditInvGUID->text();
    const MesajGunlugu::Sorgu q = MesajGunlugu::logSql(f);
    WaitCursor wait;
    // Both datasets are closed before the statement is replaced, so no errors of the earlier list
    // stay on display while the new query runs.
    m_errors->close();
    m_messages->close();
    m_messages->setSql(q.sql);
    m_messages->open(q.params);
    LabelCount->setText(QStringLiteral("Toplam Kayıt Sayısı: ") + QString::number(m_messages->recordCount()));
    if (!m_messages->isEmpty())
        cxGrid1->selectRow(0);
    messageChanged();
}

// Clears the request number, process type and action code and queries again. Dates, radio choices
// and the two invoice fields keep their values and go into that query as before.
void TfrmMesajGenel::Button1Click()
{
    EditReqId->clear();
    EditProcessType->clear();
    EditActionCode->clear();
    BitBtn5Click();
}

// Called for each change of the current row and once more at the end of a query. With no current
// row it passes a null id, so openErrors closes the list without querying.
void TfrmMesajGenel::messageChanged()
{
    const int row = cxGrid1->currentIndex().isValid() ? m_model->sourceRow(cxGrid1->currentIndex().row()) : -1;
    openErrors(*m_errors, m_errorModel,
               row >= 0 ? m_messages->value(row, QStringLiteral("MessageID")) : QVariant());
}

void TfrmMesajGenel::BitBtn1Click()
{
    // After an empty query, or with nothing selected, there is no message to show, so the button
    // and F3 do nothing.
    if (m_messages->isEmpty() || !cxGrid1->currentIndex().isValid())
        return;
    // The XML is fetched by message id when it is asked for, unlike in the history dialog, which
    // reads it from the listed row.
    MesajXmlGoster(MesajGunlugu::messageXml(
        DM1->TovanDB, m_model->value(cxGrid1->currentIndex().row(), QStringLiteral("MessageID")).toInt()));
}

void TfrmMesajGenel::BitBtn3Click()
{
    // The suggestion carries both dates of the filter. Dots inside them and an underscore between
    // them are used because a slash could not stand in a file name.
    const QString suggested = QStringLiteral("Mesaj_Liste_") + DateTimePicker1->date().toString(QStringLiteral("dd.MM.yyyy")) +
                              u'_' + DateTimePicker2->date().toString(QStringLiteral("dd.MM.yyyy")) +
                              QStringLiteral(".xlsx");
    const QString file = Ports::files().saveFile(QStringLiteral("Kaydedilecek dosya"), suggested,
                                                 QStringLiteral("Excel Files (*.xls *.xlsx)"));
    if (file.isEmpty())
        return;
    TExcel excel;
    excel.Folder = file;
    try {
        // The export works from the grid, not from a new query. Its own error type is caught and
        // reported; any other exception passes on to the caller.
        ExcExport(excel, *cxGrid1);
    } catch (const ExcelHatasi &e) {
        Ports::dialogs().error(e.text());
    }
}

// ---------------------------------------------------------------- maintenance

TfrmDosyaBakimi::TfrmDosyaBakimi(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDosyaBakimi"));
    setWindowTitle(QStringLiteral("Dosya Bakımı"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    EditToplam = box(this, "EditToplam", true);
    EditKalan = box(this, "EditKalan", true);
    EditTamamlanan = box(this, "EditTamamlanan", true);
    EditAksiyon = box(this, "EditAksiyon", true);
    EditRegimeToplam = box(this, "EditRegimeToplam", true);
    EditIslenen = box(this, "EditIslenen", true);
    EditSilinen = box(this, "EditSilinen", true);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("İşleme Başla >>"));
    BitBtn3 = button(this, "BitBtn3", QStringLiteral("|| ||  Durdur"));
    // There is nothing to stop until BitBtn1Click starts a run and enables this button.
    BitBtn3->setEnabled(false);
    BitBtn4 = button(this, "BitBtn4", QStringLiteral("İşleme Başla >>"));
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("&Kapat"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));

    auto *g1 = new QGroupBox(QStringLiteral(" İş Emri No işlenmemiş mesajlara iş emri bilgisi işleme "), this);
    auto *f1 = new QFormLayout(g1);
    f1->addRow(QStringLiteral("İş Emri No İşlenmemiş Gönderilen Mesaj Sayısı"), EditToplam);
    f1->addRow(QStringLiteral("Kalan Mesaj Sayısı"), EditKalan);
    f1->addRow(QStringLiteral("Tamamlanan Mesaj Sayısı"), EditTamamlanan);
    f1->addRow(QStringLiteral("Aksiyon Kodu - İş Emri No"), EditAksiyon);
    auto *b1 = new QHBoxLayout;
    b1->addWidget(BitBtn1);
    b1->addWidget(BitBtn3);
    f1->addRow(b1);
    auto *g2 = new QGroupBox(QStringLiteral("İş Emri RegimeSpecific bilgileri düzenleme"), this);
    auto *f2 = new QFormLayout(g2);
    f2->addRow(QStringLiteral("Toplam RegimeSpecific Sayısı"), EditRegimeToplam);
    f2->addRow(QStringLiteral("İşlem Yapılan Sayı"), EditIslenen);
    f2->addRow(QStringLiteral("Toplam Silinen Kayıt"), EditSilinen);
    f2->addRow(BitBtn4);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(g1);
    layout->addWidget(g2);
    layout->addWidget(ProgressBar1);
    auto *close = new QHBoxLayout;
    close->addStretch(1);
    close->addWidget(BitBtn2);
    layout->addLayout(close);
    resize(620, height());

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmDosyaBakimi::BitBtn1Click);
    // Only sets a flag. During a run the click is delivered by processEvents() inside the step
    // callback, which then returns false to fillJobOrderIds.
    connect(BitBtn3, &QPushButton::clicked, this, [this] { Devam = false; });
    connect(BitBtn4, &QPushButton::clicked, this, &TfrmDosyaBakimi::BitBtn4Click);
    // reject() is virtual, so this reaches the override below, as do Esc and the close button of
    // the title bar.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    refreshCounts();
    EditRegimeToplam->setText(QString::number(DosyaBakimi::regimeSpecificCount(DM1->TovanDB)));
}

// The enabled state of BitBtn2 doubles as the mark of a job-order run: BitBtn1Click disables it
// while working, and closing is then refused here. Otherwise Esc, handled by processEvents(),
// could end the dialog while the callback still writes to its fields.
void TfrmDosyaBakimi::reject()
{
    if (BitBtn2->isEnabled())
        QDialog::reject();
}

// Counts by fetching the list of messages without a job order, and sets total and remainder to the
// same number, as nothing is done yet at this point.
void TfrmDosyaBakimi::refreshCounts()
{
    const int n = int(DosyaBakimi::messagesWithoutJobOrder(DM1->TovanDB).size());
    EditToplam->setText(QString::number(n));
    EditKalan->setText(QString::number(n));
    // A range from 0 to 0 would make QProgressBar show its busy animation, so with no messages the
    // range becomes 0 to 1.
    ProgressBar1->setRange(0, std::max(n, 1));
    ProgressBar1->setValue(0);
}

// Fills in the missing job order ids with progress and a way to stop. Closing and starting are
// disabled for the duration and stopping is enabled. A failure comes back either as text in the
// result, with the counts reached, or as an exception; both paths go on to the code that restores
// the buttons.
void TfrmDosyaBakimi::BitBtn1Click()
{
    // This is the total as last displayed, read before the run and captured by value for the
    // remainder shown in the callback.
    const int start = EditToplam->text().toInt();
    if (DosyaBakimi::messagesWithoutJobOrder(DM1->TovanDB).isEmpty()) {
        Ports::dialogs().error(QStringLiteral("HATA: İşleme esas kayıt bulunamadı! Devam edilemez."));
        return;
    }
    // Has to be set before the run: the callback returns this flag, and it is false after each
    // earlier run.
    Devam = true;
    BitBtn2->setEnabled(false);
    BitBtn3->setEnabled(true);
    BitBtn1->setEnabled(false);
    try {
        DosyaBakimi::Progress progress;
        progress.step = [this, start](int done, int total, const QString &text) {
            // A step without text leaves the previous action code and job order on display.
            if (!text.isEmpty())
                EditAksiyon->setText(text);
            EditTamamlanan->setText(QString::number(done));
            // The larger of the two totals is the base: with start 50, total 48 and done 10 the
            // field shows 40.
            EditKalan->setText(QString::number(std::max(start, total) - done));
            ProgressBar1->setMaximum(std::max(total, 1));
            ProgressBar1->setValue(done);
            // The work occupies the GUI thread, so without this call the fields would not be
            // repainted and a press on Durdur would go unnoticed until the end.
            QApplication::processEvents();
            return Devam;
        };
        const DosyaBakimi::JobOrderResult r = DosyaBakimi::fillJobOrderIds(DM1->TovanDB, progress);
        if (!r.error.isEmpty()) {
            EditTamamlanan->setText(QString::number(r.done));
            Ports::dialogs().error(DosyaBakimi::failureText(r.error, r.done, r.total));
        }
    } catch (const std::exception &e) {
        Ports::dialogs().error(QString::fromUtf8(e.what()));
    }
    Devam = false;
    BitBtn2->setEnabled(true);
    BitBtn3->setEnabled(false);
    BitBtn1->setEnabled(true);
    EditAksiyon->clear();
    // Asks the database again instead of subtracting, so the counts also fit a run that was
    // stopped or failed. EditTamamlanan is not touched and keeps the number reached.
    refreshCounts();
}

// Counts anew before asking, so the user decides on a current number. Answering no leaves the data
// as it is, with the two result fields at 0.
void TfrmDosyaBakimi::BitBtn4Click()
{
    const int total = DosyaBakimi::regimeSpecificCount(DM1->TovanDB);
    EditRegimeToplam->setText(QString::number(total));
    EditIslenen->setText(QStringLiteral("0"));
    EditSilinen->setText(QStringLiteral("0"));
    ProgressBar1->setRange(0, std::max(total, 1));
    ProgressBar1->setValue(0);
    if (!Ports::dialogs().question(QString::number(total) +
                                   QStringLiteral(" Adet RÖB bilgisi için işlem yapılacaktır. Devam etmek istiyor musunuz?")))
        return;
    BitBtn4->setEnabled(false);
    // Starts as true so that an exception, which skips the assignment below, also holds back the
    // completion message.
    bool failed = true;
    try {
        DosyaBakimi::Progress progress;
        // Returns true each time, so this run is not ended from the callback. The total is ignored
        // because the range of the bar was set from the count above.
        progress.step = [this](int done, int, const QString &) {
            EditIslenen->setText(QString::number(done));
            ProgressBar1->setValue(done);
            QApplication::processEvents();
            return true;
        };
        const auto r = DosyaBakimi::deleteDuplicateRegimeSpecific(DM1->TovanDB, progress);
        // The number deleted is shown before the error text is examined, so a run that failed
        // midway still reports it.
        EditSilinen->setText(QString::number(r.deleted));
        failed = !r.error.isEmpty();
        if (failed) {
            EditIslenen->setText(QString::number(r.processed));
            Ports::dialogs().error(DosyaBakimi::failureText(r.error, r.processed, total));
        }
    } catch (const std::exception &e) {
        Ports::dialogs().error(QString::fromUtf8(e.what()));
    }
    BitBtn4->setEnabled(true);
    if (!failed)
        Ports::dialogs().information(QStringLiteral("İşlem tamamlandı."));
    ProgressBar1->setValue(0);
}
