#pragma once
// The ten code tables of the system and their window pairs: a list window
// (search, new, change, delete) and an edit window for one row, alike for
// every table but for the captions, the widths, one further column of three
// tables and the upper-casing that one table leaves out.

#include <QList>
#include <QString>

struct CodeTableDef {
    QString listClass;   // "TfrmIsBirimleri"
    QString listCaption; // "İş Birimleri"
    QString editClass;   // "TfrmIsBirimiGir"
    QString editCaption;
    QString codeLabel;
    QString nameLabel;
    QString table;       // "VLQ_ISBIRIMLERI"
    QString query;       // "AQVLQ_IsBirimleri"
    int codeWidth = 0;
    int nameWidth = 0;
    QString extraField;  // the further column, empty when none
    QString extraLabel;
    int extraWidth = 0;
    bool extraBeforeName = false; // grid column between KODU and ADI
    bool rawIptal = false;        // the grid also shows IPTAL before IPTALSTR
    bool upperCase = true;        // typed keys turned to Turkish upper case
};

namespace CodeTables {
const QList<CodeTableDef> &all();
const CodeTableDef *byListClass(const QString &listClass);
// The grid's columns, in order.
QStringList gridColumns(const CodeTableDef &def);
}
