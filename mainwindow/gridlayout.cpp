/*
 * Stores the visibility, width and position of the columns of several grids in one INI file and
 * applies them again. save and load address a column by view name and field name, not by its
 * number, so a changed column order in the model does not mix up the entries. Failures inside
 * either one are thrown as exceptions and end in an error dialog. The two static methods share no
 * state with an instance; they only delete layout files whose names carry other endings.
 */
#include "mainwindow/gridlayout.h"

#include "core/formayar.h"
#include "core/ports/ports.h"
#include "mainwindow/gridmodel.h"

#include <QFile>
#include <QHeaderView>
#include <QSettings>
#include <QTableView>
#include <stdexcept>

const QString GridLayout::MsgFileRecreated = QStringLiteral(
    "Konfigurasyon dosyası bulunamadı ve yeniden oluşturuldu. Lütfen veri kolonu seçimlerinizi yeniden yapınız!");
const QString GridLayout::MsgResetQuestion =
    QStringLiteral("Ayarlarınızı başlangıç ayarlarına döndürmek istediğinizden emin misiniz?");
const QString GridLayout::MsgResetDone = QStringLiteral("Ayarlarınızı Başlangıç ayarlarına Döndürüldü");

GridLayout::GridLayout(const QString &appPath, const QString &exeBaseName, QList<GridView> views)
    : m_appPath(appPath), m_base(exeBaseName), m_views(std::move(views))
{
}

QString GridLayout::fileName() const
{
    // Plain concatenation: "C:/App/" and "Prog" give "C:/App/ProgGrdConf.ini", so a path without
    // its final separator would name a file in the parent folder.
    return m_appPath + m_base + QStringLiteral("GrdConf.ini");
}

namespace {
// Throws instead of returning null, so callers use the result unchecked; both call it inside their
// try block.
GridModel *gridModel(QTableView *v)
{
    auto *m = qobject_cast<GridModel *>(v->model());
    if (!m)
        throw std::runtime_error("grid without its column model");
    return m;
}

QString section(const GridView &g, const QString &field)
{
    // For example "cxGrid1DBTableView1.InvoiceNo". Renaming a view or a field orphans its saved
    // entry, and the column then keeps its current visibility and position.
    return g.name + u'.' + field;
}

QString statusText(QSettings::Status s)
{
    // Meant for a failed status only: whatever is not an access error is reported as a format
    // error.
    return s == QSettings::AccessError ? QStringLiteral("dosyaya erişilemedi") : QStringLiteral("dosya biçimi hatalı");
}
} // namespace

bool GridLayout::save()
{
    try {
        QSettings ini(fileName(), QSettings::IniFormat);
        for (const GridView &g : m_views) {
            GridModel *m = gridModel(g.view);
            QHeaderView *h = g.view->horizontalHeader();
            // Runs over visual positions so that the loop counter itself is the ColumnIndex to
            // store; hidden columns are written too.
            for (int visual = 0; visual < h->count(); ++visual) {
                const int logical = h->logicalIndex(visual);
                ini.beginGroup(section(g, m->fieldAt(logical)));
                ini.setValue(QStringLiteral("ColumnVisible"), h->isSectionHidden(logical) ? 0 : 1);
                ini.setValue(QStringLiteral("ColumnWidth"), KolonGenisligi(h, logical));
                ini.setValue(QStringLiteral("ColumnIndex"), visual);
                ini.endGroup();
            }
        }
        // QSettings may delay writing, so a write error shows in status() only after sync.
        ini.sync();
        if (ini.status() != QSettings::NoError)
            throw std::runtime_error(statusText(ini.status()).toStdString());
        return true;
    } catch (const std::exception &e) {
        Ports::dialogs().error(QStringLiteral("Layout saving error: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

void GridLayout::load()
{
    // Without a file the grids stay as they are and their present state becomes the new file.
    if (!QFile::exists(fileName())) {
        save();
        Ports::dialogs().information(MsgFileRecreated);
        return;
    }
    try {
        QSettings ini(fileName(), QSettings::IniFormat);
        if (ini.status() != QSettings::NoError)
            throw std::runtime_error(statusText(ini.status()).toStdString());
        for (const GridView &g : m_views) {
            GridModel *m = gridModel(g.view);
            QHeaderView *h = g.view->horizontalHeader();
            // The field names are collected before anything moves: moveSection below shifts visual
            // positions, and a loop reading them directly could skip a column or meet one twice.
            QStringList fields;
            for (int visual = 0; visual < h->count(); ++visual)
                fields << m->fieldAt(h->logicalIndex(visual));
            for (const QString &field : fields) {
                const int logical = m->columnOf(field);
                if (logical < 0)
                    continue;
                ini.beginGroup(section(g, field));
                // A missing visibility or position falls back to the column's present state, while
                // a missing width is handed on as 0.
                const bool visible = ini.value(QStringLiteral("ColumnVisible"), !h->isSectionHidden(logical)).toBool();
                h->setSectionHidden(logical, !visible);
                KolonGenisligiVer(h, logical, ini.value(QStringLiteral("ColumnWidth")).toInt());
                const int to = ini.value(QStringLiteral("ColumnIndex"), h->visualIndex(logical)).toInt();
                // A position outside the header, for instance from a file written when the grid
                // had more columns, leaves the column where it is.
                if (to >= 0 && to < h->count())
                    h->moveSection(h->visualIndex(logical), to);
                ini.endGroup();
            }
        }
    } catch (const std::exception &e) {
        Ports::dialogs().error(QStringLiteral("Layout loading error: ") + QString::fromUtf8(e.what())
                               + QStringLiteral(". Loading default layout."));
    }
}

void GridLayout::reset(const QString &appPath, const QString &exeBaseName, const QString &derleme)
{
    if (!Ports::dialogs().question(MsgResetQuestion))
        return;
    // With base "Prog" and build "12" this is "Prog12.ini"; the second file is "ProgGrd.ini". The
    // main grids' own "ProgGrdConf.ini" is not among them.
    const QString perBuild = appPath + exeBaseName + derleme + QStringLiteral(".ini");
    if (QFile::exists(perBuild))
        QFile::remove(perBuild);
    const QString panels = appPath + exeBaseName + QStringLiteral("Grd.ini");
    if (QFile::exists(panels))
        QFile::remove(panels);
    Ports::dialogs().information(MsgResetDone);
}

void GridLayout::removePreviousBuildFile(const QString &appPath, const QString &exeBaseName, const QString &derleme,
                                        const QString &oncekiDerleme)
{
    // Without a known previous build, or when it is this build, there is
    // nothing of an older build to remove.
    if (oncekiDerleme.trimmed().isEmpty() || oncekiDerleme == derleme)
        return;
    const QString file = appPath + exeBaseName + oncekiDerleme + QStringLiteral(".ini");
    if (QFile::exists(file))
        QFile::remove(file);
}
