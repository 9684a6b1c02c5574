/*
 * Base behaviour of an entry window that edits one dataset row through an EntryBinder.
 * beginRecord() puts the row into insert or edit state and fills the boxes, saveRecord() posts and
 * goes on editing, and closing by done() or by the destructor cancels what was not posted.
 * m_closed makes that closing work happen once, and m_shown does the same for the opening hooks.
 * The dataset is held by reference and must outlive the dialog.
 */
#include "core/entry/entrydialog.h"

#include "core/autobox.h"
#include "core/entry/childlist.h"
#include "core/formayar.h"
#include "core/ports/ports.h"
#include "core/windows/windowkeys.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {
EntryDialog::ModalRunner &runner()
{
    static EntryDialog::ModalRunner r;
    return r;
}
} // namespace

EntryDialog::EntryDialog(Dataset &dataset, QWidget *parent)
    : QDialog(parent), m_ds(dataset), m_binder(new EntryBinder(dataset, this))
{
}

EntryDialog::~EntryDialog()
{
    // Covers a dialog destroyed without passing through done(); formClose() is not called on this
    // path.
    if (!m_closed)
        cancelRecord();
}

void EntryDialog::beginRecord(bool isNew, const QVariantMap &presets)
{
    m_new = isNew;
    if (isNew) {
        if (!m_ds.isOpen()) {
            // Nothing listed yet: an empty result of the table to append to.
            m_ds.setSql(QStringLiteral("SELECT * FROM %1 WITH(NOLOCK) WHERE %2 = 0").arg(m_ds.baseTable(), m_ds.keyColumn()));
            m_ds.open();
        }
        // A change still pending on the dataset is discarded before the new row is inserted.
        if (m_ds.state() != Dataset::State::Browse)
            m_ds.cancel();
        m_ds.insert();
        // Presets are set while the row is in insert state and before load(), so the boxes show
        // them at once.
        for (auto it = presets.cbegin(); it != presets.cend(); ++it)
            m_ds.setField(it.key(), it.value());
    } else if (m_ds.isOpen() && m_ds.currentRow() >= 0) {
        // A row already being inserted or edited is left in that state with its pending values.
        if (m_ds.state() == Dataset::State::Browse)
            m_ds.edit();
    }
    m_binder->load();
}

bool EntryDialog::saveRecord()
{
    try {
        // Throws before anything is posted if a box holds invalid text; the row then keeps its
        // state and m_new its value.
        m_binder->commit();
        m_ds.post();
        // The window stays open after a save, and the boxes need a row in edit state to write
        // into.
        m_ds.edit();
    } catch (const EntryError &e) {
        Ports::dialogs().error(e.text());
        return false;
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return false;
    }
    m_new = false;
    m_binder->load();
    return true;
}

void EntryDialog::cancelRecord()
{
    m_ds.cancel();
}

void EntryDialog::readOnlyView(const QString &keepList, const QList<ChildList *> &lists, QAbstractButton *closeButton,
                               bool listsFollowRows)
{
    FormSadeceOku(this, keepList);
    for (ChildList *l : lists)
        l->setReadOnlyView(listsFollowRows);
    // Done last, because the steps before it may have disabled the button and the user must still
    // be able to leave.
    if (closeButton)
        closeButton->setEnabled(true);
}

QString EntryDialog::direction(const QString &type)
{
    return type.trimmed() == u"IM" ? QStringLiteral("İthalat") : QStringLiteral("İhracat");
}

QString EntryDialog::modeWord(bool isNew)
{
    return isNew ? QStringLiteral("Girişi") : QStringLiteral("Güncelleme");
}

int EntryDialog::execModal(QDialog &dialog)
{
    if (runner())
        return runner()(dialog);
    return dialog.exec();
}

void EntryDialog::setModalRunner(ModalRunner r)
{
    runner() = std::move(r);
}

void EntryDialog::showError(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        AutoBox::error(db->text());
    else if (const auto *en = dynamic_cast<const EntryError *>(&e))
        AutoBox::error(en->text());
    else
        AutoBox::error(QString::fromUtf8(e.what()));
}

void EntryDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before formShow(), so a further show event, even one raised inside it, does not run the
    // opening work again.
    m_shown = true;
    // Exceptions are caught here because they must not pass through Qt's event handling.
    try {
        formShow();
    } catch (const std::exception &e) {
        showError(e);
    }
    // Typing starts in the first box, unless the window chose its focus itself.
    if (!focusWidget())
        WindowKeys::focusFirstBox(this);
    // Runs formActivate() once control is back in the event loop, after the show event is
    // finished. With this as context the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] {
        try {
            formActivate();
        } catch (const std::exception &e) {
            showError(e);
        }
    });
}

void EntryDialog::sizeToScreen(int width, int height)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1600, 1000);
    resize(GenislikSinirla(width, work), YukseklikSinirla(height, work));
}

bool EntryDialog::openById(Dataset &dataset, int id)
{
    try {
        // Closes the old result before the new query is set. False means the error was already
        // shown; an id that matches no row still returns true.
        dataset.close();
        dataset.setSql(QStringLiteral("SELECT * FROM %1 WITH(NOLOCK)\nWHERE %2 = %3")
                           .arg(dataset.baseTable(), dataset.keyColumn())
                           .arg(id));
        dataset.open();
    } catch (const DbError &e) {
        Ports::dialogs().error(e.text());
        return false;
    }
    return true;
}

void EntryDialog::done(int r)
{
    if (!m_closed) {
        // Set first, so that a formClose() which closes the dialog again does not repeat this
        // block and the destructor does not cancel a second time.
        m_closed = true;
        // Unsaved changes are gone before formClose() runs, so that hook sees the row without
        // them.
        cancelRecord();
        try {
            formClose();
        } catch (const std::exception &e) {
            showError(e);
        }
    }
    QDialog::done(r);
}
