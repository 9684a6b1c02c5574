#pragma once
// The invoice window's permission tools over its current invoice
// (AQVLQ_Invoice): "İzin Bilgilerini Kopyala" copies chosen fields of one
// permission row to other lines (PermissionCopy), "Fatura İzin Excele
// Çıkarma & Geri Yükleme" lists the invoice's permission rows, exports them
// and loads an edited spreadsheet back (PermissionSheet).

#include <QDialog>
#include <QHash>
#include <memory>

class Dataset;
class GridModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TfrmPermissionCopy : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPermissionCopy(QWidget *owner = nullptr);
    ~TfrmPermissionCopy() override;

    QTableView *cxGrid1, *cxGrid2; // lines, permission rows of the focused line
    QList<QCheckBox *> ticks;      // the nine fields, in PermissionCopy::fields() order
    QList<QLineEdit *> shown;      // their values of the focused permission row
    QLabel *LabelHint;
    QPushButton *Button1, *Button2, *BitBtn1, *BitBtn2;
    QStandardItemModel *lineModel() const { return m_lines; }
    Dataset &permissions() const { return *m_perms; }

    // Focuses a line and shows its permission rows.
    void focusLine(int row);
    // Focuses a permission row and shows its values.
    void focusPermission(int row);
    // Double click on the focused permission row: its values are the ones to copy.
    void cxGrid2DBTableView1DblClick();
    void toggle(int row);
    void setAll(bool ticked);
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    int invoiceId() const;
    int focusedLineId() const;
    QStandardItemModel *m_lines;
    std::unique_ptr<Dataset> m_perms;
    GridModel *m_permModel = nullptr;
    QHash<QString, QString> m_values; // the nine chosen texts
    bool m_chosen = false;
};

class TfrmPermissionExcel : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPermissionExcel(QWidget *owner = nullptr);

    QTableView *cxGrid1;
    QLineEdit *EditBaslangicSatir;
    QCheckBox *CheckBoxSilinsin;
    QPushButton *BitBtn12, *BitBtn4, *BitBtn3; // "Excel'e Çıkar", "Excel Dosyasından Yükle (.xlsx)", "&Kapat"
    Dataset &list() const;

    void BitBtn12Click();
    void BitBtn4Click();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void openList();
    GridModel *m_model = nullptr;
};
