#include "platform/forms/forms_slider.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStyle>
#include <QStyleOptionSlider>

#include <utility>

namespace {
// Qt's own slider interface reads the value as a number, and a value set
// through it moves the slider without Scroll: the level would not follow.
// The words go out as the description too, which Qt's AT-SPI bridge passes
// on where it passes no value text.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SliderAccessible(FormsSlider& slider) : QAccessibleWidget(&slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        const QString words = slider().valueWords();
        if (kind == QAccessible::Value)
            return words.isEmpty() ? QString::number(slider().value()) : words;
        if (kind == QAccessible::Description && !words.isEmpty())
            return words;
        return QAccessibleWidget::text(kind);
    }

    // Its own labels first, in the order given: a reader joins them in that order.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> related;
        if (match & QAccessible::Label)
            for (QWidget* label : slider().labels())
                related.append({QAccessible::queryAccessibleInterface(label), QAccessible::Label});
        for (const auto& relation : QAccessibleWidget::relations(match))
            if (!related.contains(relation))
                related.append(relation);
        return related;
    }

    QVariant currentValue() const override { return slider().value(); }
    void setCurrentValue(const QVariant& value) override { slider().moveForUser(value.toInt()); }
    QVariant maximumValue() const override { return slider().maximum(); }
    QVariant minimumValue() const override { return slider().minimum(); }
    QVariant minimumStepSize() const override { return slider().singleStep(); }

private:
    FormsSlider& slider() const { return *static_cast<FormsSlider*>(widget()); }
};

QAccessibleInterface* sliderInterface(const QString& className, QObject* object)
{
    if (className != QLatin1String(FormsSlider::staticMetaObject.className()))
        return nullptr;
    return new SliderAccessible(*static_cast<FormsSlider*>(object));
}
} // namespace

FormsSlider::FormsSlider(int min, int max, QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(sliderInterface);
        return true;
    }();
    (void)installed;
    setRange(min, max);
    setSingleStep(1);
    setPageStep(5);
    setValue(0);
    shownPosition_ = sliderPosition();
    // actionTriggered comes just before the slider applies the new position.
    connect(this, &QAbstractSlider::actionTriggered, this, &FormsSlider::noteUserAction);
}

void FormsSlider::setValueWords(ValueWords words)
{
    words_ = std::move(words);
    tellNewWords();
}

QString FormsSlider::valueWords() const
{
    return words_ ? words_(value(), maximum()) : QString();
}

void FormsSlider::addLabel(QWidget& label)
{
    labels_.append(&label);
}

QList<QWidget*> FormsSlider::labels() const
{
    QList<QWidget*> alive;
    for (const QPointer<QWidget>& label : labels_)
        if (label)
            alive.append(label);
    return alive;
}

void FormsSlider::moveForUser(int value)
{
    const int bounded = qBound(minimum(), value, maximum());
    userMovePending_ = bounded != this->value();
    setValue(bounded);
}

// The words are read anew by what listens: only told when something does.
void FormsSlider::tellNewWords()
{
    if (!words_ || !QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void FormsSlider::noteUserAction()
{
    userMovePending_ = sliderPosition() != value();
}

void FormsSlider::sliderChange(SliderChange change)
{
    if (change == SliderValueChange)
        update(changedArea(shownPosition_, sliderPosition()));
    else
        QSlider::sliderChange(change);
    shownPosition_ = sliderPosition();
    if (change == SliderValueChange || change == SliderRangeChange)
        tellNewWords();
    if (change == SliderValueChange && userMovePending_) {
        userMovePending_ = false;
        emit Scroll();
    }
}

QRect FormsSlider::handleAt(QStyleOptionSlider option, int position) const
{
    option.sliderPosition = position;
    option.sliderValue = position;
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

// Both handles and the groove between them, where the filled part of the
// groove ends; the margin takes in what a style draws around the handle. A
// value whose handle lands on the same pixels (a long track's next second)
// changes nothing drawn.
QRect FormsSlider::changedArea(int from, int to) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handleFrom = handleAt(option, from), handleTo = handleAt(option, to);
    if (handleFrom == handleTo)
        return {};
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handles = handleFrom | handleTo;
    const QRect between(QPoint(handles.left(), groove.top()), QPoint(handles.right(), groove.bottom()));
    return (handles | between).adjusted(-1, -1, 1, 1) & rect();
}
