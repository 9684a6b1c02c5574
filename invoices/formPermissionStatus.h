#pragma once
// "İzin Durumunu Seçim...": which kind of permission message step 5 sends.
// Lists the permission rows of the data module's current pre-declaration
// filtered by the chosen kind, corrects their status and send marks from the
// pop-up menu, opens a row in the permission window, and returns the chosen
// status in `sonuc` ("50" when nothing was chosen).

#include "invoices/permissionstatus.h"

#include <QDialog>
#include <memory>

class Dataset;
class GridModel;
class QMenu;
class QPushButton;
class QTableView;
class RadioGroup;

class TfrmPermissionStatus : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPermissionStatus(QWidget *owner = nullptr);
    ~TfrmPermissionStatus() override;

    QString sonuc = PermissionStatus::NothingChosen;

    RadioGroup *RadioGroup1;
    QTableView *cxGrid1;
    QPushButton *BitBtn1, *BitBtn2; // "Tamam", "İptal"
    QMenu *PopupMenu1;
    Dataset &list() const { return *m_list; }

    // Re-runs the list for the chosen item.
    void RadioGroup1Click();
    void BitBtn1Click();
    // A command of the menu on the grid's selected rows.
    void menuCommand(PermissionStatus::MenuCommand command);
    // Opens the current row in the permission window (edit only).
    void BitBtn3Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    int preDeclarationId() const;
    std::unique_ptr<Dataset> m_list;
    GridModel *m_model = nullptr;
};
