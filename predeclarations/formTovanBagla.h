#pragma once
// The three search windows that link a pre-declaration to the declaration
// product: TfrmTovanDosyaBagla (a declaration file of a year, by type, firm
// and regime), TfrmTovanFaturaBagla (an invoice by year and firm, by
// registration number or by series and number) and TfrmTovanDekontBagla (a
// receipt likewise). Each hands the chosen row back in its public fields;
// 0 in the id means nothing was chosen.

#include "core/db/sqlparts.h"

#include <QDate>
#include <QDialog>
#include <QVariantList>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// What the three windows share: the year list (1980 to 2040, the current
// year chosen), the firm with its pick list and clear button, the result
// grid and "S&orgula", "&Seç", "&Kapat".
class TovanSearchWindow : public QDialog {
    Q_OBJECT
public:
    QString FirmaID = QStringLiteral("0");

    // "S&orgula"
    void search();
    // "&Seç" or a double click.
    virtual void choose() = 0;
    // The value of the current row's column (invalid without a row).
    QVariant current(const QString &column) const;
    int rowCount() const;
    void setCurrentRow(int row);
    int year() const;
    void setYear(int year);

    QComboBox *ComboBoxYil;
    QLineEdit *EditFirmaAdi, *EditVergiNo;
    QPushButton *BitBtnFirma, *BitBtnFirmaSil, *BitBtnSorgula, *BitBtnSec, *BitBtnKapat;
    QTableWidget *DBGrid1;

protected:
    TovanSearchWindow(QWidget *owner, const QString &name, const QString &caption);
    virtual BuiltQuery query() const = 0;
    // Grid columns: (field, caption); fields the statement lacks are computed by shown().
    virtual QList<QPair<QString, QString>> columns() const = 0;
    virtual QString shown(const QVariantMap &row, const QString &field) const;
    void finishLayout(QLayout *criteria);
    void showEvent(QShowEvent *event) override;

private:
    void pickFirm();
    void clearFirm();
    QList<QVariantMap> m_rows;
    bool m_shown = false;
};

class TfrmTovanDosyaBagla : public TovanSearchWindow {
    Q_OBJECT
public:
    explicit TfrmTovanDosyaBagla(QWidget *owner = nullptr);

    QString BeyanTuru;
    int local_TovanDosyaYil = 0, local_TovanDosyaNo = 0, local_TovanAccessID = 0;
    int DeclarationLinesRowCount = 0;

    void choose() override;
    QLineEdit *EditBeyanTuru, *EditRejim, *EditRejimAdi;
    QPushButton *BitBtnRejim;

protected:
    BuiltQuery query() const override;
    QList<QPair<QString, QString>> columns() const override;
    QString shown(const QVariantMap &row, const QString &field) const override;
    void showEvent(QShowEvent *event) override;
};

class TfrmTovanFaturaBagla : public TovanSearchWindow {
    Q_OBJECT
public:
    explicit TfrmTovanFaturaBagla(QWidget *owner = nullptr);

    QString TescilNo, FaturaSeri;
    int FaturaNo = 0, FaturaID = 0;
    QDateTime FaturaTarihi;

    void choose() override;
    QButtonGroup *RadioGroup1;
    QLineEdit *EditTescilNo, *EditSeri, *EditNo;

protected:
    BuiltQuery query() const override;
    QList<QPair<QString, QString>> columns() const override;
    QString shown(const QVariantMap &row, const QString &field) const override;
    void showEvent(QShowEvent *event) override;
};

class TfrmTovanDekontBagla : public TovanSearchWindow {
    Q_OBJECT
public:
    explicit TfrmTovanDekontBagla(QWidget *owner = nullptr);

    QString TescilNo;
    int DekontID = 0, DekontSeri = 0;
    QDateTime DekontTarihi;

    void choose() override;
    QButtonGroup *RadioGroup1;
    QLineEdit *EditTescilNo, *EditDekontNo;

protected:
    BuiltQuery query() const override;
    QList<QPair<QString, QString>> columns() const override;
    void showEvent(QShowEvent *event) override;
};
