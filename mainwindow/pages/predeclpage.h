#pragma once
// The tab "Ön Beyanname": the pre-declaration criteria, grid and lines.

#include "mainwindow/browsers/predeclbrowser.h"
#include "mainwindow/gridmodel.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QTableView;
class RadioGroup;

class PreDeclarationPage : public QWidget {
    Q_OBJECT
public:
    explicit PreDeclarationPage(QWidget *parent = nullptr);

    PreDeclarationCriteria criteria() const;
    // BitBtn22Click: checks the range and runs OnBeyannameSelect.
    void BitBtn22Click();
    // Builds and opens the pre-declaration query and its lines; false when
    // the registration number was not found (the lists are left alone).
    bool OnBeyannameSelect();
    // After the pre-declaration window closed: the query runs again, so that
    // a changed pre-declaration shows where it now belongs (a changed type
    // takes it out of this type's list), and the pre-declaration is focused
    // again when it is still listed. Nothing runs during the bulk sending.
    void showAfterEditing(int preDeclarationId);
    void BitBtn29Click();
    void BitBtn36Click();
    void resetRange();

    QTableView *masterView() const { return m_master; }
    QTableView *detailView() const { return m_detail; }
    GridModel *masterModel() const { return m_masterModel; }
    GridModel *detailModel() const { return m_detailModel; }
    // The row of the record commands above the grids.
    QHBoxLayout *commandBar() const { return m_commands; }

    QDateEdit *DateTimePicker5, *DateTimePicker6;
    RadioGroup *RadioGroup3;
    QLineEdit *Edit1, *EditOnBeyannameYil, *EditOnBeyannameNo;
    QCheckBox *CheckBox2;

private:
    void followMaster();
    GridModel *m_masterModel;
    GridModel *m_detailModel;
    QTableView *m_master;
    QTableView *m_detail;
    QHBoxLayout *m_commands;
};
