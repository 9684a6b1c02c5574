#pragma once
// The main window's grid layouts: which columns are visible, their widths and
// their order, kept in "<program><exe base name>GrdConf.ini", one section per
// column named "<view>.<field>" with ColumnVisible, ColumnWidth, ColumnIndex.

#include <QList>
#include <QString>

class QTableView;

struct GridView {
    QString name;      // cxGrid1DBTableView1, ...
    QTableView *view;  // its model is a GridModel
};

class GridLayout {
public:
    // appPath ends with a separator; exeBaseName without extension.
    GridLayout(const QString &appPath, const QString &exeBaseName, QList<GridView> views);

    QString fileName() const;
    // SaveGridLayout: false when it failed (the message was shown).
    bool save();
    // LoadGridLayout: recreates a missing file from the current layout.
    void load();

    // "Kaydedilmiş Ayarları Sıfırla": the other windows' layout files of this
    // build. derleme is the current build.
    static void reset(const QString &appPath, const QString &exeBaseName, const QString &derleme);
    // The previous build's per-build layout file, removed at showing.
    static void removePreviousBuildFile(const QString &appPath, const QString &exeBaseName, const QString &derleme,
                                        const QString &oncekiDerleme);

    static const QString MsgFileRecreated;
    static const QString MsgResetQuestion;
    static const QString MsgResetDone;

private:
    QString m_appPath;
    QString m_base;
    QList<GridView> m_views;
};
