/*
 * Gives each drop-down an accessible interface of its own. The first box constructed registers a
 * factory with Qt; when an interface is asked for, the factory matches the class name and returns
 * a DropDownAccessible. That object keeps no copy of the text or popup state but reads them from
 * the live widget on each call.
 */
#include "platform/forms/forms_drop_down.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>

namespace {
const QString kShowMenu = QAccessibleActionInterface::showMenuAction();
const QString kPress = QAccessibleActionInterface::pressAction();

// QAccessibleWidget names the control by its accessible name or its buddy;
// this adds the value and the list of rows, which is a popup window of its
// own and so no child the base class would find. Qt's AT-SPI bridge passes a
// combo box's value on only as text, so the chosen row is also its read-only
// text.
class DropDownAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit DropDownAccessible(FormsDropDown& box) : QAccessibleWidget(&box, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The object has two bases, so the pointer must be converted to the text base before it
        // becomes a void pointer.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(int startOffset, int endOffset) const override
    {
        // The end offset is exclusive: 2 and 5 ask for the three characters at 2, 3 and 4.
        return box().currentText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(box().currentText().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return 0; }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        // An empty range at the offset, with no attributes, reports unformatted text.
        return {};
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? box().currentText() : QAccessibleWidget::text(kind);
    }

    // The list is the one child, at index 0; child and indexOfChild must agree with this count.
    int childCount() const override { return 1; }

    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(box().view()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == box().view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << kShowMenu << kPress;
    }

    void doAction(const QString& action) override
    {
        if (action != kShowMenu && action != kPress) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // Both actions toggle: a second one closes the popup that the first opened.
        if (box().view()->isVisible())
            box().hidePopup();
        else
            box().showPopup();
    }

private:
    // The cast holds because the constructor accepts nothing but a FormsDropDown.
    FormsDropDown& box() const { return *static_cast<FormsDropDown*>(widget()); }
};

QAccessibleInterface* dropDownInterface(const QString& className, QObject* object)
{
    // Null leaves other classes to Qt's remaining factories.
    if (className != QLatin1String(FormsDropDown::staticMetaObject.className()))
        return nullptr;
    // Qt's accessibility cache takes ownership of the new interface.
    return new DropDownAccessible(*static_cast<FormsDropDown*>(object));
}
}

FormsDropDown::FormsDropDown(QWidget* parent) : QComboBox(parent)
{
    // The registration is process-wide, so one serves every later box.
    static const bool installed = [] {
        QAccessible::installFactory(dropDownInterface);
        return true;
    }();
    (void)installed;
}
