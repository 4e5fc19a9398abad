/*
 * Tells a user's move from a value set by code: an action marks a pending move, and the value
 * change that follows emits Scroll.
 */
#include "platform/forms_slider.h"

FormsSlider::FormsSlider(int min, int max, QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setRange(min, max);
    setSingleStep(1);
    setPageStep(5);
    setValue(0);
    // actionTriggered comes just before the slider applies the new position.
    connect(this, &QAbstractSlider::actionTriggered, this, &FormsSlider::noteUserAction);
}

void FormsSlider::noteUserAction()
{
    // An action at either end leaves the position unchanged, so no flag stays behind for a later
    // setValue.
    userMovePending_ = sliderPosition() != value();
}

void FormsSlider::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    if (change == SliderValueChange && userMovePending_) {
        userMovePending_ = false;
        emit Scroll();
    }
}
