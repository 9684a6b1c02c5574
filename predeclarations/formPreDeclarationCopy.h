#pragma once
// "Fatura Bazında Kopyalama işlemleri": one set of registration information
// onto the lines of the selected invoice or of every invoice of the
// pre-declaration, and its deletion by type and document number
// (RegistrationBulkCopy).

#include "predeclarations/registrationcopy.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

class TfrmPreDeclarationCopy : public QDialog {
    Q_OBJECT
public:
    TfrmPreDeclarationCopy(int preDeclarationId, QWidget *owner = nullptr);

    void FormCreate();
    void AQInvoiceAfterScroll();
    void BitBtn1Click(); // "&Kopyala"
    void BitBtn3Click(); // "&Sil"
    void DBGrid1DblClick();

    QTableWidget *DBGrid1, *DBGrid2; // invoices, lines
    QLineEdit *EditTuru, *EditTuruAdi, *EditNo, *EditTarih, *EditKalem, *EditKap, *EditHat, *EditHatAdi, *EditPlaka;
    QPushButton *BitBtnTuru, *BitBtnTarih, *BitBtnHat, *BitBtnPlakaSil, *BitBtnYardim, *BitBtn1, *BitBtn3, *BitBtn2;
    QCheckBox *CheckBox1;
    QProgressBar *ProgressBar1;

private:
    RegistrationBulkCopy::Values values() const;
    int currentInvoice() const;
    void focusField(int field);
    void reloadInvoices();
    int m_id = 0;
    QList<RegistrationBulkCopy::Invoice> m_invoices;
    QList<RegistrationBulkCopy::Line> m_lines;
};
