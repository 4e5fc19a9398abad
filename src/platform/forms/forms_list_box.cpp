#include "platform/forms/forms_list_box.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace {
bool isLeftButton(const QMouseEvent& event)
{
    return event.button() == Qt::LeftButton;
}
}

FormsListBox::FormsListBox(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Only a command that selects an entry passes; one that would leave nothing
// selected (no entry under the pointer, a deselect or a toggle off) changes nothing.
QItemSelectionModel::SelectionFlags FormsListBox::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    if (!event || command == QItemSelectionModel::NoUpdate)
        return command;
    if (!index.isValid() || command.testFlag(QItemSelectionModel::Deselect))
        return QItemSelectionModel::NoUpdate;
    if (command.testFlag(QItemSelectionModel::Toggle)) {
        if (selectionModel()->isSelected(index))
            return QItemSelectionModel::NoUpdate;
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }
    return command;
}

void FormsListBox::mousePressEvent(QMouseEvent* event)
{
    if (isLeftButton(*event))
        QListWidget::mousePressEvent(event);
    else
        event->accept();
}

void FormsListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (isLeftButton(*event))
        QListWidget::mouseReleaseEvent(event);
    else
        event->accept();
}

void FormsListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (isLeftButton(*event))
        QListWidget::mouseDoubleClickEvent(event);
    else
        event->accept();
}

// Qt puts its cursor on the first entry when the list takes the focus with
// nothing selected; the list box selects nothing then, and its cursor stays off.
void FormsListBox::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    if (selectedItems().isEmpty() && currentRow() >= 0) {
        const QSignalBlocker quiet(this);
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}
