/*
 * Handles modal dialogs from inside the event loop that they block the caller with. A timer armed
 * before the dialog opens polls for it and passes it to the test's handler, which can then use the
 * functions that list, click or type in a file dialog. Those find Qt's inner widgets by object
 * name, so they need Qt's own dialog and not a native one.
 */
#include "support/modal_driver.h"

#include "platform/regular_file_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {
QString seenClass;
constexpr int PollMs = 10;
// 1000 polls 10 ms apart give a dialog about ten seconds to open.
constexpr int GiveUpAfterPolls = 1000;

void poll(std::function<void(QWidget&)> handle, int pollsLeft)
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // Noted before the handler runs, since the dialog may be gone once it returns.
        seenClass = QString::fromLatin1(modal->metaObject()->className());
        handle(*modal);
        return;
    }
    // Each poll arms the next one, so polling ends with the first modal widget found and one call
    // handles one dialog.
    if (pollsLeft > 0)
        QTimer::singleShot(PollMs, [handle, pollsLeft] { poll(handle, pollsLeft - 1); });
}

QListView& listView(QFileDialog& dialog)
{
    return *dialog.findChild<QListView*>(QStringLiteral("listView"));
}

QStringList shownNames(QListView& view)
{
    QStringList names;
    const QAbstractItemModel& model = *view.model();
    for (int row = 0; row < model.rowCount(view.rootIndex()); ++row)
        names << model.index(row, 0, view.rootIndex()).data().toString();
    return names;
}

void pressOpen(QFileDialog& dialog)
{
    dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Open)->click();
}
}

void whenModalOpens(std::function<void(QWidget&)> handle)
{
    seenClass.clear();
    // Returns at once; the polls run in the event loop, which the dialog's own exec() also turns.
    QTimer::singleShot(0, [handle] { poll(handle, GiveUpAfterPolls); });
}

QString lastModalClass()
{
    return seenClass;
}

QStringList namesListed(QFileDialog& dialog, const QString& folder, int count)
{
    dialog.setDirectory(folder);
    QListView& view = listView(dialog);
    // The file model fills in the background, so the rows are counted again until they match or
    // the wait runs out.
    if (!QTest::qWaitFor([&] { return shownNames(view).size() == count; }))
        qWarning("the dialog did not list the expected number of entries");
    QStringList names = shownNames(view);
    names.sort(Qt::CaseInsensitive);
    return names;
}

bool openListed(QFileDialog& dialog, const QString& name)
{
    QListView& view = listView(dialog);
    const auto row = [&] { return shownNames(view).indexOf(name); };
    if (!QTest::qWaitFor([&] { return row() >= 0; })) {
        // Closes the dialog so that the exec() waiting on it returns and the test does not hang.
        dialog.reject();
        return false;
    }
    // The row is looked up afresh, as it may have moved while the folder loaded.
    const QModelIndex entry = view.model()->index(row(), 0, view.rootIndex());
    // visualRect() gives a place in the viewport, so the entry has to be scrolled into view before
    // the click.
    view.scrollTo(entry);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(entry).center());
    pressOpen(dialog);
    return true;
}

QString typeAndOpen(QFileDialog& dialog, const QString& text)
{
    QString refusal;
    QTimer answer;
    // A refusal box can block inside the click on Open, so only a timer already running by then
    // can answer it.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            refusal = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(PollMs);
    // Into the focused field, as a user types: the dialog then leaves the text
    // as typed when it selects the files it names.
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    dialog.activateWindow();
    field->setFocus();
    if (!QTest::qWaitFor([field] { return field->hasFocus(); }))
        qWarning("the name field did not take the focus");
    field->setText(text);
    pressOpen(dialog);
    // The name is looked up away from the window; a refusal box opens after.
    auto* ours = qobject_cast<RegularFileDialog*>(&dialog);
    // The wait turns the event loop, which lets the lookup finish and the timer answer a box. A
    // plain QFileDialog has no such lookup and skips it.
    if (ours && !QTest::qWaitFor([&] { return !ours->isLookingUpName(); }))
        qWarning("the typed name was still looked up");
    return refusal;
}

QString openTyped(QFileDialog& dialog, const QString& text)
{
    const QString refusal = typeAndOpen(dialog, text);
    // An accepted dialog has hidden itself; one that refused the name is still visible.
    if (dialog.isVisible())
        dialog.reject();
    return refusal;
}
