#pragma once

#include <QRect>
#include <QSlider>
#include <QStyleOptionSlider>

// A horizontal slider whose Scroll signal fires once for each value the user
// moves it to (mouse, keyboard or wheel) and never when code sets the value.
// A new value repaints only the part of the slider that changes: the designed
// controls around it overlap its edges, and a whole repaint repaints them too.
class FormsSlider : public QSlider {
    Q_OBJECT
public:
    FormsSlider(int min, int max, QWidget* parent = nullptr);

signals:
    void Scroll();

protected:
    void sliderChange(SliderChange change) override;

private:
    void noteUserAction();
    QRect handleAt(QStyleOptionSlider option, int position) const;
    QRect changedArea(int from, int to) const;

    bool userMovePending_ = false;
    int shownPosition_ = 0;
};
