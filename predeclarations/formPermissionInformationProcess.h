#pragma once
// "İzin Bilgileri": the permits (TAREKS) the parts of a pre-declaration's
// lines need, whether each line has its permission row, and "Kopyala", which
// writes the missing rows (PermitProcess). Opened for the current row of the
// data module's AQVLQ_PreDeclaration.

#include "predeclarations/permissionprocess.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TfrmPermissionInformationProcess : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPermissionInformationProcess(QWidget *owner = nullptr);

    QLabel *Panel1;
    QTableView *cxGrid1;
    QPushButton *BitBtn1, *BitBtn2; // "Kopyala", "Vazgeç"
    const QList<PermitProcess::Line> &lines() const { return m_lines; }
    int tareksSay = 0;

    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openList();
    int m_preDeclarationId = 0;
    QList<PermitProcess::Line> m_lines;
    QStandardItemModel *m_model;
};
