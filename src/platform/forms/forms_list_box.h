#pragma once

#include <QListWidget>

// A single-selection list box as forms know it: the user moves the selection
// with the left button or the keyboard but cannot clear it (a click below the
// entries, Ctrl+click or Ctrl+Space on the selected entry change nothing);
// only code clears it. The right and middle buttons select nothing. Qt's
// cursor stands on the selected entry, or nowhere when none is.
class FormsListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FormsListBox(QWidget* parent = nullptr);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};
