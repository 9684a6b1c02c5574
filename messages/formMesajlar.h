#pragma once
// The message history of one invoice or job order ("Mesaj Görüntüleme"), the
// message log of the whole system ("Valdrest Gelen/Giden Mesaj Görüntüleme")
// and the maintenance batches ("Dosya Bakımı"). All three are thin: the
// statements and batches live in mesajgunlugu and dosyabakimi.

#include <QDialog>
#include <memory>

class Dataset;
class GridModel;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class RadioGroup;

// The current message's request, written as UTF-8 to AppPath +
// "tempmessage.xml" and opened in the desktop's XML viewer.
void MesajXmlGoster(const QString &xml);

class TfrmMesajGoster : public QDialog {
    Q_OBJECT
public:
    // RelationType ("INV"/"JO") and RelationRecordId come from the data module.
    explicit TfrmMesajGoster(QWidget *parent = nullptr);
    ~TfrmMesajGoster() override;

    QTableView *cxGrid1, *cxGrid2;
    QPushButton *BitBtn5, *BitBtn1, *BitBtn2;

    void BitBtn5Click();
    void BitBtn1Click();

private:
    void messageChanged();
    std::unique_ptr<Dataset> m_messages, m_errors;
    GridModel *m_model = nullptr;
    GridModel *m_errorModel = nullptr;
};

class TfrmMesajGenel : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMesajGenel(QWidget *parent = nullptr);
    ~TfrmMesajGenel() override;

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    RadioGroup *RadioGroup1, *RadioGroup2;
    QLineEdit *EditReqId, *EditProcessType, *EditActionCode, *EditInvoiceNo, *EditInvGUID;
    QPushButton *Button1, *BitBtn5, *BitBtn1, *BitBtn3, *BitBtn2;
    QLabel *LabelCount;
    QTableView *cxGrid1, *cxGrid2;

    void BitBtn5Click();
    void Button1Click();
    void BitBtn1Click();
    void BitBtn3Click();
    Dataset &messages() { return *m_messages; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void messageChanged();
    std::unique_ptr<Dataset> m_messages, m_errors;
    GridModel *m_model = nullptr;
    GridModel *m_errorModel = nullptr;
};

class TfrmDosyaBakimi : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDosyaBakimi(QWidget *parent = nullptr);

    QLineEdit *EditToplam, *EditKalan, *EditTamamlanan, *EditAksiyon;
    QLineEdit *EditRegimeToplam, *EditIslenen, *EditSilinen;
    QPushButton *BitBtn1, *BitBtn3, *BitBtn4, *BitBtn2;
    QProgressBar *ProgressBar1;
    bool Devam = false;

    void BitBtn1Click();
    void BitBtn4Click();

protected:
    void reject() override;

private:
    void refreshCounts();
};
