#include "platform/forms/forms_slider.h"

#include <QStyle>
#include <QStyleOptionSlider>

FormsSlider::FormsSlider(int min, int max, QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setRange(min, max);
    setSingleStep(1);
    setPageStep(5);
    setValue(0);
    shownPosition_ = sliderPosition();
    // actionTriggered comes just before the slider applies the new position.
    connect(this, &QAbstractSlider::actionTriggered, this, &FormsSlider::noteUserAction);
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
// groove ends; the margin takes in what a style draws around the handle.
QRect FormsSlider::changedArea(int from, int to) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handles = handleAt(option, from) | handleAt(option, to);
    const QRect between(QPoint(handles.left(), groove.top()), QPoint(handles.right(), groove.bottom()));
    return (handles | between).adjusted(-1, -1, 1, 1) & rect();
}
