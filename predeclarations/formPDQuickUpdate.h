#pragma once
// "Ön Beyanname Hızlı Güncelleme": the lines of one pre-declaration in two
// grid views, edited in place inside the transaction of PDQuickUpdate that
// the window keeps open until it is left.

#include <QDialog>
#include <memory>

class PDQuickUpdate;
class QuickUpdateModel;
class QuickUpdateFilter;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;

class TfrmPDQuickUpdate : public QDialog {
    Q_OBJECT
public:
    // Opens the transaction and the lines; DbError when that fails.
    TfrmPDQuickUpdate(int preDeclarationId, QWidget *owner = nullptr);
    ~TfrmPDQuickUpdate() override;

    PDQuickUpdate &data() { return *m_data; }
    QTableView *visibleView() const;

    void BitBtnTarihClick();   // ">"
    void BitBtnKopyalaClick(); // "Geçici IM/EX Süre Sonu Kopyala"
    void FiltreleClick();
    void TemizleClick();
    void BirlestirmeClick(bool noMerge); // "Birleştirme" (true) / "Birleştir" (false)
    void KaydetClick();
    void KapatClick();
    void setView(int view); // 1 banded, 2 table

    QLineEdit *EditRejim, *EditTarih, *EditFaturaBas;
    QLineEdit *EditFatNo, *EditPlaka, *EditGtip, *EditMensei, *EditMalzNo, *EditSatirKodu;
    QPushButton *BitBtnTarih, *BitBtnKopyala, *BitBtnYardim, *BitBtnFiltrele, *BitBtnTemizle, *BitBtnBirlestirme,
        *BitBtnBirlestir, *BitBtnKaydet, *BitBtnKapat;
    QRadioButton *RadioGorunum1, *RadioGorunum2;
    QTableView *cxGrid1DBBandedTableView1, *cxGrid1DBTableView1;
    QLabel *LabelOzet;

protected:
    void reject() override;

private:
    void changed();
    void summarise();
    QuickUpdateFilter *visibleFilter() const;
    std::unique_ptr<PDQuickUpdate> m_data;
    QuickUpdateModel *m_model = nullptr;
    QuickUpdateFilter *m_filter1 = nullptr, *m_filter2 = nullptr;
    QStackedWidget *m_stack = nullptr;
    bool m_leaving = false;
};
